/*
 * Turns objects each frame, after the updates, according to the forward direction of a target,
 * which defaults to the main camera.
 */
#include "game/ui/BillBoard.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"

namespace game {

engine::Transform* BillBoardTarget(engine::World& world,
                                   engine::Handle<engine::GameObject>& target) {
  if (!target) {
    // The handle is the caller's own, so the camera found is kept there and not searched for again
    // while the handle holds.
    if (engine::Camera* camera = engine::Camera::Main(world)) target = &camera->GetGameObject();
  }
  return target ? &target->GetTransform() : nullptr;
}

void BillBoard::LateUpdate() {
  engine::Transform* look = BillBoardTarget(GetWorld(), target);
  if (!look) return;
  engine::Transform& self = GetTransform();
  // The look point lies one step along the target's forward: from (1, 2, 3) with forward (0, 0, 1)
  // it is (1, 2, 4).
  self.LookAt(self.position() + look->forward());
}

void UIParticalBillBoard::LateUpdate() {
  engine::Transform* look = BillBoardTarget(GetWorld(), target);
  if (!look) return;
  GetTransform().LookAt({0.0f, -look->forward().y, 0.0f});
}

}  // namespace game
