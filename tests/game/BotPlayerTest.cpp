// The bot's decisions from what the screen shows: which control its finger
// goes to, where it drags the view, and when it lets go.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/bot/BotPlayer.h"

namespace game::bot {
namespace {

constexpr float kWidth = 1080.0f;
constexpr float kHeight = 1920.0f;
constexpr double kFrame = 1.0 / 60.0;

ScreenButton At(float x, float y) {
  return {true, {x - 50.0f, y - 50.0f, 100.0f, 100.0f}};
}

WeaponButton Weapon(WeaponType type, bool equipped, std::int32_t rounds, float y) {
  WeaponButton w;
  static_cast<ScreenButton&>(w) = At(150.0f, y);
  w.weapon = type;
  w.equipped = equipped;
  w.rounds = rounds;
  return w;
}

// In cover with an SMG of 30 rounds, full health, one med kit and one
// grenade, nobody in sight.
ScreenView Cover() {
  ScreenView v;
  v.size = {kWidth, kHeight};
  v.crosshair = v.size * 0.5f;
  v.inMission = true;
  v.controlsShown = true;
  v.fire = At(810.0f, 600.0f);
  v.reload = At(660.0f, 470.0f);
  v.heal = At(430.0f, 200.0f);
  v.grenade = At(640.0f, 200.0f);
  v.weapons = {Weapon(WeaponType::SMG, true, 30, 150.0f)};
  v.health = 180;
  v.medKits = 1;
  v.grenades = 1;
  return v;
}

SeenEnemy Enemy(float x, float y, float distance = 30.0f) {
  return {{x, y}, distance};
}

struct ScreenCase {
  std::string name;
  // What the screen showed a moment before (the bot learns the full health
  // and the magazine's size from it), then now.
  std::optional<ScreenView> before;
  ScreenView now;
  BotAction action;
  // Where the finger goes down, or nothing when it stays up.
  std::optional<glm::vec2> press;
};

std::vector<ScreenCase> Cases() {
  std::vector<ScreenCase> cases;
  const ScreenView cover = Cover();
  {
    ScreenView v = cover;
    v.inMission = false;
    cases.push_back({"no mission on screen", std::nullopt, v, BotAction::Wait, std::nullopt});
  }
  {
    ScreenView v = cover;
    v.controlsShown = false;
    v.enemies = {Enemy(600, 1000)};
    cases.push_back(
        {"controls hidden while walking", std::nullopt, v, BotAction::Wait, std::nullopt});
  }
  {
    ScreenView v = cover;
    v.enemies = {Enemy(600, 1000)};
    cases.push_back(
        {"an enemy in sight: lean out", std::nullopt, v, BotAction::Fire, v.fire.Centre()});
  }
  {
    // The offer of a weapon to try stands over the screen before the first
    // wave, and nothing starts until it is answered.
    ScreenView v = cover;
    v.controlsShown = false;
    v.skipOffer = At(700.0f, 500.0f);
    cases.push_back({"an offer holds the mission: skip it", std::nullopt, v, BotAction::Wait,
                     At(700, 500).Centre()});
  }
  {
    // The lean-out's zoom keeps only the middle of the view: a target out at
    // its edge is turned onto from cover, the finger on the aim area.
    ScreenView v = cover;
    v.enemies = {Enemy(1000, 1000)};
    cases.push_back({"an enemy at the edge of the view: turn onto him first", std::nullopt, v,
                     BotAction::Turn, v.size * glm::vec2(0.25f, 0.6f)});
    v.enemies = {Enemy(540, 1500)};
    cases.push_back({"an enemy far below the crosshair: turn first too", std::nullopt, v,
                     BotAction::Turn, v.size * glm::vec2(0.25f, 0.6f)});
  }
  {
    ScreenView v = cover;
    v.enemies = {Enemy(600, 1000)};
    v.fire.shown = false;
    cases.push_back(
        {"no fire button: nothing to press", std::nullopt, v, BotAction::Wait, std::nullopt});
  }
  {
    ScreenView v = cover;
    v.weapons = {Weapon(WeaponType::Sniper, true, 5, 150.0f)};
    v.enemies = {Enemy(600, 1000)};
    cases.push_back(
        {"the sniper rifle leans out to aim", std::nullopt, v, BotAction::Aim, v.fire.Centre()});
  }
  {
    ScreenView v = cover;
    v.weapons.clear();
    v.reload.shown = false;
    v.grenade.shown = false;
    v.enemies = {Enemy(600, 1000)};
    cases.push_back({"the launcher (no weapon buttons, no reload) aims too", std::nullopt, v,
                     BotAction::Aim, v.fire.Centre()});
  }
  {
    ScreenView v = cover;
    v.health = 80;
    v.enemies = {Enemy(600, 1000)};
    cases.push_back(
        {"below half health with a med kit: heal", cover, v, BotAction::Heal, v.heal.Centre()});
  }
  {
    ScreenView v = cover;
    v.health = 100;
    v.enemies = {Enemy(600, 1000)};
    cases.push_back({"above half health: fight on", cover, v, BotAction::Fire, v.fire.Centre()});
  }
  {
    ScreenView v = cover;
    v.health = 80;
    v.heal.shown = v.reload.shown = v.grenade.shown = false;
    v.enemies = {Enemy(600, 1000)};
    cases.push_back({"hurt and still on the way back to cover: stay down", cover, v,
                     BotAction::Wait, std::nullopt});
  }
  {
    ScreenView v = cover;
    v.heal.shown = v.reload.shown = v.grenade.shown = false;
    v.enemies = {Enemy(600, 1000)};
    cases.push_back({"on the way back to cover: not out again yet", std::nullopt, v,
                     BotAction::Wait, std::nullopt});
  }
  {
    ScreenView v = cover;
    v.health = 80;
    v.medKits = 0;
    v.enemies = {Enemy(600, 1000)};
    cases.push_back({"no med kit left: fight on", cover, v, BotAction::Fire, v.fire.Centre()});
  }
  {
    ScreenView v = cover;
    v.weapons[0].rounds = 10;
    cases.push_back({"a low magazine and nobody in sight: reload", cover, v, BotAction::Reload,
                     v.reload.Centre()});
  }
  {
    ScreenView v = cover;
    v.weapons[0].rounds = 10;
    v.enemies = {Enemy(600, 1000)};
    cases.push_back({"a low magazine with an enemy in sight: fire", cover, v, BotAction::Fire,
                     v.fire.Centre()});
  }
  {
    ScreenView v = cover;
    v.weapons[0].rounds = 0;
    v.enemies = {Enemy(600, 1000)};
    cases.push_back({"an empty magazine: reload", cover, v, BotAction::Reload, v.reload.Centre()});
  }
  {
    ScreenView v = cover;
    v.weapons[0].rounds = 10;
    v.reloadDialShown = true;
    cases.push_back(
        {"a reload already running is left alone", cover, v, BotAction::Wait, std::nullopt});
  }
  {
    ScreenView v = cover;
    v.enemies = {Enemy(545, 965, 20), Enemy(600, 1000, 21), Enemy(500, 940, 22)};
    cases.push_back({"three close together on the crosshair: grenade", std::nullopt, v,
                     BotAction::Grenade, v.grenade.Centre()});
  }
  {
    ScreenView v = cover;
    v.enemies = {Enemy(545, 965, 20), Enemy(600, 1000, 21), Enemy(500, 940, 22)};
    v.grenades = 0;
    cases.push_back(
        {"no grenade left: fire at the group", std::nullopt, v, BotAction::Fire, v.fire.Centre()});
  }
  {
    ScreenView v = cover;
    v.enemies = {Enemy(545, 965, 20), Enemy(1000, 1000, 21), Enemy(100, 940, 22)};
    cases.push_back(
        {"three spread out: no grenade", std::nullopt, v, BotAction::Fire, v.fire.Centre()});
  }
  {
    ScreenView v = cover;
    v.weapons.push_back(Weapon(WeaponType::ShotGun, false, 6, 300.0f));
    v.enemies = {Enemy(600, 1000, 6.0f)};
    cases.push_back({"an enemy close with a shotgun offered: swap", std::nullopt, v,
                     BotAction::Swap, v.weapons[1].Centre()});
  }
  {
    ScreenView v = cover;
    v.weapons.push_back(Weapon(WeaponType::ShotGun, false, 6, 300.0f));
    v.enemies = {Enemy(600, 1000, 40.0f)};
    cases.push_back(
        {"an enemy far off: keep the SMG", std::nullopt, v, BotAction::Fire, v.fire.Centre()});
  }
  {
    ScreenView v = cover;
    v.weapons = {Weapon(WeaponType::SMG, false, 30, 150.0f),
                 Weapon(WeaponType::ShotGun, true, 6, 300.0f)};
    v.enemies = {Enemy(600, 1000, 40.0f)};
    cases.push_back({"a shotgun in hand against a far enemy: swap back", std::nullopt, v,
                     BotAction::Swap, v.weapons[0].Centre()});
  }
  return cases;
}

TEST(BotPlayer, ChoosesTheControlTheScreenCallsFor) {
  for (const ScreenCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    BotPlayer bot;
    double time = 10.0;
    if (c.before) {
      const BotFrame primed = bot.Think(*c.before, time);
      ASSERT_EQ(primed.touchCount, 0);
      time += kFrame;
    }
    const BotFrame frame = bot.Think(c.now, time);
    EXPECT_EQ(ToString(frame.action), ToString(c.action));
    if (c.press) {
      ASSERT_EQ(frame.touchCount, 1);
      EXPECT_EQ(static_cast<int>(frame.touches[0].kind), static_cast<int>(TouchKind::Press));
      EXPECT_EQ(frame.touches[0].at, *c.press);
    } else {
      EXPECT_EQ(frame.touchCount, 0);
    }
  }
}

// Runs frames of `view` from `time` on until `until`; the frames' actions.
std::vector<BotFrame> Frames(BotPlayer& bot, const ScreenView& view, double& time, double until) {
  std::vector<BotFrame> frames;
  for (; time < until; time += kFrame) frames.push_back(bot.Think(view, time));
  return frames;
}

TEST(BotPlayer, DragsTheCrosshairTowardsTheTargetAndNoFurtherThanAFrameAllows) {
  ScreenView v = Cover();
  BotPlayer bot;
  double time = 0.0;
  v.enemies = {Enemy(600, 1000)};  // near the crosshair: out at once
  ASSERT_EQ(bot.Think(v, time).action, BotAction::Fire);
  v.enemies = {Enemy(900, 1300)};  // right of and above the crosshair
  const glm::vec2 down = v.fire.Centre();
  const BotFrame near = bot.Think(v, time += kFrame);
  ASSERT_EQ(near.touchCount, 1);
  EXPECT_EQ(static_cast<int>(near.touches[0].kind), static_cast<int>(TouchKind::Move));
  const glm::vec2 step = near.touches[0].at - down;
  EXPECT_GT(step.x, 0.0f);
  EXPECT_GT(step.y, 0.0f);
  // The drag points at the target: the same proportions as its offset.
  EXPECT_NEAR(step.y / step.x, (1300.0f - 960.0f) / (900.0f - 540.0f), 1e-3f);
  EXPECT_EQ(near.target, glm::vec2(900, 1300));

  v.enemies = {Enemy(-9000, 960)};  // far to the left
  const BotFrame far = bot.Think(v, time += kFrame);
  ASSERT_EQ(far.touchCount, 1);
  const glm::vec2 farStep = far.touches[0].at - near.touches[0].at;
  EXPECT_LT(farStep.x, 0.0f);
  EXPECT_NEAR(glm::length(farStep), BotPlayer::kMaxDragPerFrame, 1e-3f);
}

TEST(BotPlayer, SniperLetsGoOnlyOnceSettledAndOnTarget) {
  ScreenView v = Cover();
  v.weapons = {Weapon(WeaponType::Sniper, true, 5, 150.0f)};
  v.enemies = {Enemy(540, 960)};  // on the crosshair
  BotPlayer bot;
  double time = 0.0;
  ASSERT_EQ(bot.Think(v, time).action, BotAction::Aim);
  // Leaning out hides the cover's buttons, weapon buttons included.
  ScreenView out = v;
  out.reload.shown = out.heal.shown = out.grenade.shown = false;
  time += kFrame;
  for (const BotFrame& f : Frames(bot, out, time, BotPlayer::kSettle - kFrame)) {
    EXPECT_EQ(f.action, BotAction::Aim);
    EXPECT_TRUE(bot.FingerOnFire());
  }
  // Settled but off target: still aiming.
  ScreenView off = out;
  off.enemies = {Enemy(900, 960)};
  EXPECT_EQ(bot.Think(off, time += kFrame).action, BotAction::Aim);
  // On target, but the picture has only just slid there: the view is still
  // turning, so it waits a frame for it to hold still.
  EXPECT_EQ(bot.Think(out, time += kFrame).action, BotAction::Aim);
  const BotFrame shot = bot.Think(out, time += kFrame);
  EXPECT_EQ(shot.action, BotAction::Shoot);
  ASSERT_EQ(shot.touchCount, 1);
  EXPECT_EQ(static_cast<int>(shot.touches[0].kind), static_cast<int>(TouchKind::Release));
  EXPECT_FALSE(bot.FingerDown());
  // It waits for the bolt before leaning out again.
  EXPECT_EQ(bot.Think(v, time += kFrame).touchCount, 0);
  time += BotPlayer::kAfterShot;
  EXPECT_EQ(bot.Think(v, time).action, BotAction::Aim);
}

// The scope shows only a narrow cone round the crosshair: with a target far
// from it the bot turns the view from cover first, and leans out once near.
TEST(BotPlayer, SniperTurnsOntoAFarTargetBeforeLeaningOut) {
  ScreenView v = Cover();
  v.weapons = {Weapon(WeaponType::Sniper, true, 5, 150.0f)};
  v.enemies = {Enemy(900, 960)};
  BotPlayer bot;
  double time = 0.0;
  const BotFrame first = bot.Think(v, time);
  EXPECT_EQ(first.action, BotAction::Turn);
  EXPECT_TRUE(bot.FingerDown());
  EXPECT_FALSE(bot.FingerOnFire());
  ASSERT_EQ(first.touchCount, 1);  // down on the aim area first
  const BotFrame drag = bot.Think(v, time += kFrame);
  EXPECT_EQ(drag.action, BotAction::Turn);
  ASSERT_EQ(drag.touchCount, 1);
  EXPECT_GT(drag.touches[0].at.x, first.touches[0].at.x);  // dragged towards the target
  // The view has come round: the finger leaves the aim area, then goes to fire.
  v.enemies = {Enemy(560, 960)};
  bot.Think(v, time += kFrame);
  EXPECT_FALSE(bot.FingerDown());
  const BotFrame out = bot.Think(v, time += kFrame);
  EXPECT_EQ(out.action, BotAction::Aim);
  EXPECT_TRUE(bot.FingerOnFire());
}

TEST(BotPlayer, DucksAfterABurstAndComesBackOut) {
  ScreenView v = Cover();
  v.enemies = {Enemy(540, 960)};
  BotPlayer bot;
  double time = 0.0;
  ASSERT_EQ(bot.Think(v, time).action, BotAction::Fire);
  time += kFrame;
  const std::vector<BotFrame> burst = Frames(bot, v, time, BotPlayer::kBurst + 2.0 * kFrame);
  int ducks = 0;
  double duckedAt = 0.0;
  for (std::size_t i = 0; i < burst.size(); ++i)
    if (burst[i].action == BotAction::Duck && ducks++ == 0)
      duckedAt = kFrame * static_cast<double>(i + 1);
  ASSERT_EQ(ducks, 1);
  EXPECT_NEAR(duckedAt, BotPlayer::kBurst, 1.5 * kFrame);
  EXPECT_FALSE(bot.FingerDown());
  // Down for a moment, then out again.
  for (const BotFrame& f : Frames(bot, v, time, duckedAt + BotPlayer::kDuckTime - kFrame))
    EXPECT_EQ(f.touchCount, 0);
  Frames(bot, v, time, duckedAt + BotPlayer::kDuckTime + 2.0 * kFrame);
  EXPECT_TRUE(bot.FingerOnFire());
}

TEST(BotPlayer, DucksOutOfTheFightWhenItIsTime) {
  struct Turn {
    std::string name;
    std::optional<std::int32_t> health;
    bool enemyLeft;
    float alarm;
    bool danger;
    double after;  // seconds out of cover
    bool ducks;
  };
  const double settled = BotPlayer::kSettle + kFrame;
  const Turn turns[] = {
      {"still healthy, enemy in sight", 150, true, 0.5f, false, settled, false},
      {"hit below half with a med kit", 80, true, 0.0f, false, kFrame, true},
      {"the enemy is gone", 180, false, 0.0f, false, kFrame, true},
      {"the safe-time bar nearly full", 180, true, 0.9f, false, settled, true},
      {"the danger mark", 180, true, 0.0f, true, settled, true},
      {"the last lean-out's bar, before this one settles", 180, true, 1.0f, true, kFrame, false},
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE(t.name);
    ScreenView v = Cover();
    v.enemies = {Enemy(540, 960)};
    BotPlayer bot;
    double time = 0.0;
    ASSERT_EQ(bot.Think(v, time).action, BotAction::Fire);
    time += kFrame;
    for (const BotFrame& f : Frames(bot, v, time, t.after)) ASSERT_EQ(f.action, BotAction::Fire);
    v.health = t.health;
    v.alarm = t.alarm;
    v.danger = t.danger;
    if (!t.enemyLeft) v.enemies.clear();
    const BotFrame f = bot.Think(v, time);
    EXPECT_EQ(f.action == BotAction::Duck, t.ducks);
    EXPECT_EQ(bot.FingerDown(), !t.ducks);
  }
}

TEST(BotPlayer, LooksAroundWhenNobodyShowsAndSameScreensGiveSameTouches) {
  ScreenView v = Cover();
  BotPlayer a;
  BotPlayer b;
  double time = 0.0;
  std::vector<BotFrame> framesA = Frames(a, v, time, 8.0);
  time = 0.0;
  std::vector<BotFrame> framesB = Frames(b, v, time, 8.0);
  ASSERT_EQ(framesA.size(), framesB.size());
  int looks = 0;
  float sideways = 0.0f;
  for (std::size_t i = 0; i < framesA.size(); ++i) {
    ASSERT_EQ(framesA[i].touchCount, framesB[i].touchCount);
    for (int k = 0; k < framesA[i].touchCount; ++k) {
      EXPECT_EQ(framesA[i].touches[k].at, framesB[i].touches[k].at);
      if (framesA[i].touches[k].kind == TouchKind::Move) sideways += 1.0f;
    }
    if (framesA[i].action == BotAction::Look) ++looks;
  }
  EXPECT_GT(looks, 0);
  EXPECT_GT(sideways, 60.0f);  // the view was dragged round for over a second
}

TEST(BotPlayer, AnEnemyJustLostIsLookedForWhereHeWasNotSweptAway) {
  ScreenView seen = Cover();
  seen.enemies = {Enemy(540, 960)};
  BotPlayer bot;
  double time = 0.0;
  ASSERT_EQ(bot.Think(seen, time).action, BotAction::Fire);
  time += kFrame;
  Frames(bot, seen, time, 1.0);
  // He ducks out of sight; the bot goes back into cover.
  const ScreenView gone = Cover();
  ASSERT_EQ(bot.Think(gone, time).action, BotAction::Duck);
  time += kFrame;
  // Until the recall runs out it leans out again and holds the view still:
  // no drag moves the finger off the fire area.
  int leanOuts = 0;
  for (const BotFrame& f : Frames(bot, gone, time, 1.0 + BotPlayer::kRecall - kFrame)) {
    for (int k = 0; k < f.touchCount; ++k) {
      EXPECT_NE(static_cast<int>(f.touches[k].kind), static_cast<int>(TouchKind::Move));
      if (f.touches[k].kind == TouchKind::Press) {
        EXPECT_EQ(f.touches[k].at, gone.fire.Centre());
        ++leanOuts;
      }
    }
  }
  EXPECT_GE(leanOuts, 2);
  // Long after, it sweeps the view round again.
  int drags = 0;
  for (const BotFrame& f : Frames(bot, gone, time, 1.0 + BotPlayer::kRecall + 4.0))
    for (int k = 0; k < f.touchCount; ++k)
      if (f.touches[k].kind == TouchKind::Move) ++drags;
  EXPECT_GT(drags, 30);
}

}  // namespace
}  // namespace game::bot
