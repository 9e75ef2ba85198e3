/*
 * Fires by swapping the model on the launcher for a pooled rocket. Shooting hides the model, and
 * DrawShoot starts the projectile from the model's pose towards the aim point. ReloadAmmo puts the
 * one round back and shows the model again.
 */
#include "game/weapons/RocketControl.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/data/ResourceHelper.h"
#include "game/mission/FightLinks.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/ShotEffects.h"

namespace game {

void RocketControl::ReloadAmmo() {
  amountAmmo = 1;
  if (engine::GameObject* rocket = goRocketProjectile.Get()) rocket->SetActive(true);
}

void RocketControl::DrawShoot(const glm::vec3& direction) {
  PlayMuzzleEffect();
  ResourceHelper* helper = RegisteredIn<ResourceHelper>(&GetWorld());
  engine::GameObject* bullet = helper ? helper->GetBullet(WeaponType::Rocket) : nullptr;
  if (bullet) {
    // Detached before it is placed, so that no parent carries it along in flight.
    bullet->SetParent(nullptr);
    const engine::GameObject* model = goRocketProjectile.Get();
    const engine::Transform& from = model ? model->GetTransform() : GetTransform();
    bullet->GetTransform().SetPosition(from.position());
    bullet->GetTransform().SetRotation(from.rotation());
    // Comes after the placing, since Init clears the trail and sets no position.
    if (auto* rocket = bullet->GetComponent<RocketProjectile>()) rocket->Init(direction);
  }
  PlayRandomClip(GetWorld(), audioClips, kShotVolume);
}

bool RocketControl::Shooting() {
  IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get();
  // Hiding the model does not disturb the launch: DrawShoot still reads its transform.
  if (engine::GameObject* rocket = goRocketProjectile.Get()) rocket->SetActive(false);
  DrawShoot(AimPoint(camera));
  PlayShotHaptic(GetWorld());
  if (camera) camera->TriggerRecoilRocketImpulse();
  KickPlayer();
  SpendRound();
  return true;
}

}  // namespace game
