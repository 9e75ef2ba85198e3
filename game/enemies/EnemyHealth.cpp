/*
 * Turns damage into lost health, a bar update and, at zero, a single death. Bullets, explosions
 * and poison each test isDead before touching the health, and Die sets it, so later hits on the
 * body change nothing. The bar is looked up once in OnCreate and read through HealthBarView
 * afterwards, so damage also works with no bar at all.
 */
#include "game/enemies/EnemyHealth.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameConstain.h"
#include "game/enemies/EnemyFeedback.h"
#include "game/mission/FightLinks.h"
#include "game/mission/GameManager.h"
#include "game/mission/MissionInterfaces.h"
#include "game/player/BodyPartControl.h"
#include "game/weapons/DamageTrace.h"

namespace game {

void EnemyHealth::OnCreate() {
  barView_ = healthBar.Get();
  if (barView_) return;
  std::vector<engine::Component*> candidates;
  GetGameObject().GetComponentsInChildren(candidates, true);
  for (engine::Component* c : candidates)
    if (dynamic_cast<IHealthBarView*>(c)) {
      barView_ = c;
      break;
    }
}

IHealthBarView* EnemyHealth::HealthBarView() const {
  // A null or expired handle casts to null, so callers need only this one check.
  return dynamic_cast<IHealthBarView*>(barView_.Get());
}

void EnemyHealth::ShowHit(std::int32_t damage, bool isHeadShot) {
  IHealthBarView* bar = HealthBarView();
  if (!bar) return;
  engine::GameObject& barObject = barView_->GetGameObject();
  if (!barObject.activeSelf()) barObject.SetActive(true);
  bar->UpdateHealth(damage, HealthFraction(), isHeadShot);
}

bool EnemyHealth::Hit(std::int32_t damage, std::string_view part, bool isHeadShot) {
  if (isDead) return false;
  LoseHealth(damage, part);
  ShowHit(damage, isHeadShot);
  return true;
}

// Hit's steps are spelled out here because the hit reaction runs between the loss of health and
// the bar. It also runs for the shot that kills, before Dead is called.
void EnemyHealth::TakeDamageBullet(BodyPartControl* bodyPart, const glm::vec3& direction,
                                   std::int32_t damage, bool isGetHit) {
  if (isDead) return;
  const bool isHead = bodyPart && bodyPart->boneType == BoneType::Head;
  LoseHealth(damage, bodyPart ? BoneTypeName(bodyPart->boneType) : kDamagePartBody);
  if (isGetHit)
    if (EnemyBase* enemy = enemyController.Get()) enemy->GetHit(isHead ? 1 : 0);
  ShowHit(damage, isHead);
  if (health > 0) return;
  engine::World& world = GetWorld();
  Die(NormalisedOrZero(direction) * kBulletImpulse);
  ShowBadge(world, BadgeType::Eliminated);
  if (!isHead) return;
  if (GameManager* manager = RegisteredIn<GameManager>(&world)) ++manager->headshot;
  PlayEnemySfx(world, GameConstain::HEADSHOT);
  ShowBadge(world, BadgeType::HeadShoot);
  const EnemyBase* enemy = enemyController.Get();
  SendEnemyMessage(world, VellMessageType::OnHeadShoot,
                   enemy ? enemy->currentType : EnemyType::Soldier1);
}

void EnemyHealth::TakeDamageExplosion(const glm::vec3& direction, std::int32_t damage,
                                      float force) {
  // Hit must come first: on a body already dead it returns false, which ends the call before a
  // health of 0 could start a second death.
  if (!Hit(damage, kDamagePartBody, false) || health > 0) return;
  Die(NormalisedOrZero(direction) * force);
  ShowBadge(GetWorld(), BadgeType::Eliminated);
}

void EnemyHealth::TakeDamagePoison(std::int32_t damage) {
  if (!Hit(damage, kDamagePartBody, false) || health > 0) return;
  Die(glm::vec3(0.0f));
  ShowBadge(GetWorld(), BadgeType::Eliminated);
}

void EnemyHealth::Die(const glm::vec3& impulse) {
  // Set before Dead runs, so damage that arrives while the enemy is dying is ignored.
  isDead = true;
  if (EnemyBase* enemy = enemyController.Get()) enemy->Dead(impulse);
  // A kind that switches itself off as it dies (the tank) needs no removal.
  if (GetGameObject().activeInHierarchy()) StartRoutine(RemoveLater());
}

engine::Routine EnemyHealth::RemoveLater() {
  co_await engine::WaitForSeconds(kRemovalDelay);
  // Checked after the wait, since the controller may be gone by then; the health's own object is
  // switched off in its place.
  engine::GameObject& body = enemyController ? enemyController->GetGameObject() : GetGameObject();
  body.SetActive(false);
}

}  // namespace game
