#pragma once
// One slot of the ten-mission chest track on the win screen: the marker of
// the slot being filled now and the marker of a filled slot.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class RewardProcess : public engine::Component {
  ENGINE_COMPONENT(RewardProcess)

  engine::Handle<engine::GameObject> currentProcess;
  engine::Handle<engine::GameObject> doneProcess;

  template <typename F>
  static void Describe(F& f) {
    f.Add("currentProcess", &RewardProcess::currentProcess);
    f.Add("doneProcess", &RewardProcess::doneProcess);
  }

  // Shows the done marker, the current marker, or neither.
  void Show(bool current, bool done);
};

}  // namespace game
