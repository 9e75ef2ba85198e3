#pragma once
// A tab of the mission panel's region strip. Pressing it shows its region's
// missions and scrolls the strip to it without changing the chosen mission.
// Its lock shows while the player has not reached the region's first
// mission.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class LocationTab : public engine::Component {
  ENGINE_COMPONENT(LocationTab)

  std::int32_t region = 1;  // from 1
  engine::Handle<engine::GameObject> goLock;
  engine::Handle<engine::GameObject> goSelect;

  template <typename F>
  static void Describe(F& f) {
    f.Add("region", &LocationTab::region);
    f.Add("goLock", &LocationTab::goLock);
    f.Add("goSelect", &LocationTab::goSelect);
  }

  void OnClickButton();
  void Select(bool isSelect);

 protected:
  void OnStart() override;
};

}  // namespace game
