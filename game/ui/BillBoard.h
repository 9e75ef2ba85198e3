#pragma once
// Keeps a world-space panel facing the camera: after every update of the
// frame the object turns to look along the target's forward direction.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class BillBoard : public engine::Component {
  ENGINE_COMPONENT(BillBoard)

  // Its transform is followed; the main camera when not authored.
  engine::Handle<engine::GameObject> target;

  template <typename F>
  static void Describe(F& f) {
    f.Add("target", &BillBoard::target);
  }

 protected:
  void LateUpdate() override;
};

// The same pass for particles drawn on the interface: the object looks at
// the point straight below or above the origin that matches the target's
// vertical tilt, so the particles keep their upright look.
class UIParticalBillBoard : public engine::Component {
  ENGINE_COMPONENT(UIParticalBillBoard)

  engine::Handle<engine::GameObject> target;

  template <typename F>
  static void Describe(F& f) {
    f.Add("target", &UIParticalBillBoard::target);
  }

 protected:
  void LateUpdate() override;
};

// The authored target, else the main camera's transform, else null.
engine::Transform* BillBoardTarget(engine::World& world,
                                   engine::Handle<engine::GameObject>& target);

}  // namespace game
