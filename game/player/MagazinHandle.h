#pragma once
// The detachable magazine of a weapon, handled by the reload animation.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class MagazinHandle : public engine::Component {
  ENGINE_COMPONENT(MagazinHandle)

  engine::Handle<engine::GameObject> goMagazin;  // the magazine model

  template <typename F>
  static void Describe(F& f) {
    f.Add("goMagazin", &MagazinHandle::goMagazin);
  }
};

}  // namespace game
