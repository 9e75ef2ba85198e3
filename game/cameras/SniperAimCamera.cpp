/*
 * Flies the scope camera between the main camera's pose and the rifle's socket. Both directions
 * stop the running tweens and unparent the camera first, then move it in world space and attach it
 * to the socket at the end. Which camera draws is switched through the aim camera in FightLinks:
 * to the lens when raising starts, back to the main one when lowering ends.
 */
#include "game/cameras/SniperAimCamera.h"

#include <algorithm>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/mission/FightLinks.h"

namespace game {

void SniperAimCamera::KillTweens() {
  moveTween_.Kill();
  // moveTween_ names just one tween; the rotation tweens and the recoil punch are kept in no field
  // and are reached through the game object.
  GetWorld().Tweens().Kill(GetGameObject());
}

void SniperAimCamera::Detach() {
  // Without a parent, the rifle's own movement can't carry the camera along during a flight.
  GetTransform().SetParent(nullptr, true);
}

void SniperAimCamera::OnActive() {
  GetGameObject().SetActive(true);
  // A lowering still in progress would otherwise finish later and switch this object off again.
  KillTweens();
  Detach();
  IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get();
  if (camera) {
    if (const engine::Camera* main = camera->MainCamera()) {
      GetTransform().SetPosition(main->position());
      GetTransform().SetRotation(main->rotation());
    }
    // Comes after the pose is copied, so the lens takes over from the same view the main camera
    // had.
    camera->SetActiveLensRenderCamera(true);
  }
  BlendCamera(0.55f);
}

void SniperAimCamera::BlendCamera(float duration) {
  engine::Transform& self = GetTransform();
  const glm::vec3 startPosition = self.position();
  const glm::quat startRotation = self.rotation();
  const engine::Handle<SniperAimCamera> handle(this);
  // Shared by the getter, the setter and the update callback, which all outlive this call.
  auto progress = std::make_shared<float>(0.0f);
  moveTween_ =
      engine::To(
          GetWorld(), [progress] { return *progress; }, [progress](float v) { *progress = v; },
          1.0f, duration)
          .SetEase(engine::Ease::InOutQuad)
          .SetTarget(static_cast<engine::Component&>(*this))
          .OnUpdate([handle, progress, startPosition, startRotation] {
            SniperAimCamera* s = handle.Get();
            if (!s) return;
            const float t = std::clamp(*progress, 0.0f, 1.0f);
            engine::Transform& trans = s->GetTransform();
            // The socket is read again on every update, so a moving rifle is still met at t = 1;
            // at t = 0.5 the camera is halfway.
            if (const engine::GameObject* socket = s->parentTrans.Get())
              trans.SetPosition(glm::mix(startPosition, socket->GetTransform().position(), t));
            glm::quat look = startRotation;
            if (IAimCamera* camera = FightLinks::Of(s->GetWorld()).camera.Get()) {
              const glm::vec3 towards = camera->GetAimTargetPosition() - trans.position();
              // At the aim point itself there is no direction to look in, so the start rotation is
              // kept.
              if (glm::dot(towards, towards) > 1e-8f)
                look = engine::Transform::LookRotation(towards);
            }
            trans.SetRotation(glm::slerp(startRotation, look, t));
          })
          .OnComplete([handle] {
            SniperAimCamera* s = handle.Get();
            engine::GameObject* socket = s ? s->parentTrans.Get() : nullptr;
            if (!socket) return;
            engine::Transform& trans = s->GetTransform();
            // Once attached, two 0.05 s local tweens take out what is left between camera and
            // socket.
            trans.SetParent(&socket->GetTransform(), true);
            engine::TweenLocalRotateQuaternion(trans, glm::identity<glm::quat>(), 0.05f);
            s->moveTween_ = engine::TweenLocalMove(trans, glm::vec3(0.0f), 0.05f);
          });
}

void SniperAimCamera::OnDeActive() {
  KillTweens();
  Detach();
  IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get();
  const engine::Camera* main = camera ? camera->MainCamera() : nullptr;
  // The end pose is sampled once, so later movement of the main camera isn't followed. Without
  // one, the camera tweens to where it already is, and the completion still runs.
  const glm::vec3 endPosition = main ? main->position() : GetTransform().position();
  const glm::quat endRotation = main ? main->rotation() : GetTransform().rotation();
  const engine::Handle<SniperAimCamera> handle(this);
  engine::TweenRotateQuaternion(GetTransform(), endRotation, 0.5f).SetEase(engine::Ease::OutSine);
  moveTween_ = engine::TweenMove(GetTransform(), endPosition, 0.5f)
                   .SetEase(engine::Ease::OutSine)
                   .OnComplete([handle] {
                     SniperAimCamera* s = handle.Get();
                     if (!s) return;
                     if (IAimCamera* c = FightLinks::Of(s->GetWorld()).camera.Get())
                       c->SetActiveLensRenderCamera(false);
                     if (engine::GameObject* socket = s->parentTrans.Get())
                       s->GetTransform().SetParent(&socket->GetTransform(), true);
                     s->GetGameObject().SetActive(false);
                   });
}

// The instant way out, with no flight back. Tweens stop first so that no completion acts on the
// hidden camera.
void SniperAimCamera::HideForBulletCamera() {
  KillTweens();
  if (IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get())
    camera->SetActiveLensRenderCamera(false);
  GetGameObject().SetActive(false);
}

void SniperAimCamera::Recoil() {
  engine::PunchRotation(GetTransform(), glm::vec3(-2.0f, 0.0f, 0.0f), 0.45f, engine::Swings{7},
                        1.0f)
      .SetEase(engine::Ease::OutQuart);
}

}  // namespace game
