#include "game/enemies/TrainingTarget.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/enemies/EnemyFeedback.h"
#include "game/enemies/EnemyTrace.h"
#include "game/enemies/KillCamera.h"

namespace game {

namespace {

// Seconds the camera takes to ease over to the kill camera.
constexpr float kKillCameraBlend = 0.25f;

}  // namespace

void TrainingTarget::StartWave(EnemyPoint* targetPoint) {
  if (!targetPoint) return;
  patrolPoint = targetPoint;
  targetPoint->isTargeted = true;
  GetTransform().SetPosition(targetPoint->GetTransform().position());
  GetTransform().SetRotation(targetPoint->GetTransform().rotation());
  if (CharactorAnimatorController* anim = animatorController.Get()) {
    anim->Cover(targetPoint->coverType, targetPoint->coverDirection);
    anim->Cover();
  }
  SetEnemyState(*this, EnemyState::Cover);
}

void TrainingTarget::GetHit(std::int32_t hitType) {
  CharactorAnimatorController* anim = animatorController.Get();
  if (anim && anim->IsPlayingState(kHitState, kHitLayer)) return;
  if (anim) anim->GetHit(hitType);
  if (sfxHitBodys.empty()) return;
  const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(sfxHitBodys.size()));
  PlayEnemySfx(GetWorld(), sfxHitBodys[static_cast<std::size_t>(pick)]);
}

LevelControl* TrainingTarget::Level() const {
  return levelControl ? levelControl.Get() : MissionLevel(GetWorld());
}

void TrainingTarget::Dead(const glm::vec3& direction) {
  engine::World& world = GetWorld();
  if (EnemyPoint* point = patrolPoint.Get()) point->isTargeted = false;
  SetEnemyState(*this, EnemyState::Dead);
  if (CharactorAnimatorController* anim = animatorController.Get()) anim->OnDead(direction);
  ReportEnemyDeath(*this, Level(), LastKillSlowMotion{}, [&] {
    ShowKillCamera(world, GetTransform(), patrolPoint.Get(), animatorController.Get(),
                   kKillCameraBlend);
  });
  SendEnemyMessage(world, VellMessageType::OnKillEnermy, currentType);
}

}  // namespace game
