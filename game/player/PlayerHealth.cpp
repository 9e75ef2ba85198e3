/*
 * Keeps the player's hit points and passes each change on to the HUD. The three TakeDamage methods
 * differ only in the flag they give to Hurt, which lowers the health, reports death and plays the
 * feedback. A soldier's hit also runs DelayCanTakeDame, whose HUD alarm later calls CanTakeDame to
 * end the protection. The HUD, player, controls, audio and analytics are looked up at each use and
 * skipped when absent.
 */
#include "game/player/PlayerHealth.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/data/DataController.h"
#include "game/mission/FightLinks.h"
#include "game/mission/GameManager.h"
#include "game/ui/AudioController.h"

namespace game {

// Starts at full health and alive. protection is only stored for later alarms; no protection
// begins here and canTakeDame keeps its value.
void PlayerHealth::InitHP(std::int32_t maxHP, float protection) {
  maxHealth = maxHP;
  health = maxHP;
  safeTime = protection;
  if (IFightHud* hud = FightLinks::Of(GetWorld()).hud.Get()) hud->UpdateHealthText(health);
  isDead = false;
}

// canTakeDame is not read here, so whoever deals the damage must check it first. The hit that
// kills still runs the hurt effect and sound, and the log for a soldier's hit; later hits stop at
// the isDead test.
void PlayerHealth::Hurt(std::int32_t damage, bool isSoldierHit) {
  if (isDead) return;
  // Clamped at zero: 30 health minus 50 damage leaves 0, so the HUD is not given a negative
  // number.
  health = std::max(health - damage, 0);
  FightLinks& links = FightLinks::Of(GetWorld());
  IFightPlayer* player = links.player.Get();
  if (isSoldierHit) {
    if (player) player->GetHit();
    DelayCanTakeDame();
  }
  if (IFightHud* hud = links.hud.Get()) hud->UpdateHealthText(health);
  if (health <= 0) {
    // isDead is still false while OnDead runs; code called from there sees the health at 0 but not
    // yet the flag.
    if (player) player->OnDead();
    isDead = true;
  }
  if (IPlayerControls* controls = links.controls.Get()) controls->TakeDameEffect();
  if (AudioController* audio = RegisteredIn<AudioController>(&GetWorld()))
    audio->PlaySfx(GetWorld().GetRandom().Range(0, 2) == 0 ? "PlayerHurt1" : "PlayerHurt2", 1.0f);
  if (isSoldierHit) LogDamaged();
}

void PlayerHealth::TakeDamageBullet(std::int32_t damage) {
  Hurt(damage, true);
}
void PlayerHealth::TakeDamageFlameThrower(std::int32_t damage) {
  Hurt(damage, false);
}
void PlayerHealth::TakeDamageTank(std::int32_t damage) {
  Hurt(damage, false);
}

// Level 3, difficulty 1 and wave 2 give "PLAY_DAMAGED_3_Difficulty_1_2". A part whose source is
// absent is written as 0.
void PlayerHealth::LogDamaged() {
  IAnalyticsSink* analytics = MissionLinks::Of(GetWorld()).analytics.Get();
  if (!analytics) return;
  const DataController* data = RegisteredIn<DataController>(&GetWorld());
  const GameManager* manager = RegisteredIn<GameManager>(&GetWorld());
  const LevelControl* level = manager ? manager->levelControl.Get() : nullptr;
  analytics->LogEvent(fmt::format("PLAY_DAMAGED_{0}_Difficulty_{1}_{2}", data ? data->Level() : 0,
                                  data ? data->difficultySelect : 0,
                                  level ? level->currentWave : 0));
}

void PlayerHealth::Heal() {
  // Capped at the maximum: 250 of 300 becomes 300, not 350. isDead is left alone, so bringing a
  // dead player back takes Revive.
  health = std::min(health + kHealAmount, maxHealth);
  if (IFightHud* hud = FightLinks::Of(GetWorld()).hud.Get()) hud->UpdateHealthText(health);
}

// Health becomes the fixed kReviveHealth, not a share of maxHealth. Clearing isDead lets Hurt act
// again.
void PlayerHealth::Revive() {
  health = kReviveHealth;
  isDead = false;
  if (IFightHud* hud = FightLinks::Of(GetWorld()).hud.Get()) hud->UpdateHealthText(health);
}

// The flag drops at once, before the HUD is looked up, so protection does not depend on the HUD.
// Its end does: without a HUD no alarm runs, and the flag stays false until another call sets it.
void PlayerHealth::DelayCanTakeDame() {
  canTakeDame = false;
  IFightHud* hud = FightLinks::Of(GetWorld()).hud.Get();
  if (!hud) return;
  // The alarm may outlast this component, so the callback holds a handle and checks it instead of
  // keeping a bare pointer.
  engine::Handle<PlayerHealth> self(this);
  hud->SetAlarm(true, safeTime, [self] {
    if (PlayerHealth* player = self.Get()) player->CanTakeDame();
  });
}

// Sets the flag directly and switches the alarm off, with no callback left to run.
void PlayerHealth::CanTakeDame(bool value) {
  canTakeDame = value;
  if (IFightHud* hud = FightLinks::Of(GetWorld()).hud.Get()) hud->SetAlarm(false, 0.0f, nullptr);
}

// Only ever raises the flag. If the player is back in cover when the alarm fills, it stays false.
void PlayerHealth::CanTakeDame() {
  const IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  if (!player) return;
  if (player->CurrentState() == PlayerState::Shoot ||
      player->CurrentWeaponType() == WeaponType::Machinegun)
    canTakeDame = true;
}

float PlayerHealth::GetRateHealth() const {
  // The cast comes before the division, so 50 of 200 gives 0.25 rather than 0. A maximum of zero
  // gives 0 instead of dividing by it.
  return maxHealth > 0 ? static_cast<float>(health) / static_cast<float>(maxHealth) : 0.0f;
}

}  // namespace game
