#include "game/bot/BotPlayer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace game::bot {
namespace {

// Where a finger goes down to turn the view: the empty middle of the left
// half, clear of the read-outs at the top and the weapon buttons below.
constexpr glm::vec2 kAimArea{0.25f, 0.6f};
// The finger is lifted and put down again at the aim area's middle before it
// leaves this band of the left half.
constexpr float kGripLeft = 0.04f;
constexpr float kGripRight = 0.46f;

std::size_t Index(WeaponType weapon) {
  return static_cast<std::size_t>(weapon);
}

}  // namespace

std::string_view ToString(BotAction action) {
  switch (action) {
    case BotAction::Wait:
      return "wait";
    case BotAction::Look:
      return "look";
    case BotAction::Turn:
      return "turn";
    case BotAction::Fire:
      return "fire";
    case BotAction::Aim:
      return "aim";
    case BotAction::Shoot:
      return "shoot";
    case BotAction::Duck:
      return "duck";
    case BotAction::Reload:
      return "reload";
    case BotAction::Heal:
      return "heal";
    case BotAction::Grenade:
      return "grenade";
    case BotAction::Swap:
      return "swap";
    case BotAction::Tap:
      return "tap";
  }
  return "wait";
}

void BotPlayer::Lift(BotFrame& frame) {
  if (finger_ == Finger::Up) return;
  frame.Add(TouchKind::Release, fingerAt_);
  finger_ = Finger::Up;
}

BotFrame& BotPlayer::LetGo(BotFrame& frame, BotAction action) {
  Lift(frame);
  lastAim_.reset();
  frame.action = action;
  return frame;
}

void BotPlayer::PressAt(BotFrame& frame, Finger finger, glm::vec2 at, double time) {
  frame.Add(TouchKind::Press, at);
  finger_ = finger;
  fingerAt_ = at;
  pressedAt_ = time;
}

void BotPlayer::LeanOut(BotFrame& frame, const ScreenView& view, BotAction action, double time) {
  // One finger: it comes off whatever it holds first, and goes out next frame.
  if (finger_ != Finger::Up) {
    Lift(frame);
    return;
  }
  PressAt(frame, Finger::Fire, view.fire.Centre(), time);
  frame.action = action;
}

void BotPlayer::Tap(BotFrame& frame, const ScreenButton& button, BotAction action, double time) {
  // One finger: it comes off whatever it holds first, and taps next frame.
  if (finger_ != Finger::Up) {
    Lift(frame);
    return;
  }
  PressAt(frame, Finger::Tap, button.Centre(), time);
  frame.action = action;
}

void BotPlayer::DragTowards(BotFrame& frame, const ScreenView& view, glm::vec2 target, float gain) {
  glm::vec2 step = (target - view.crosshair) * gain;
  const float length = glm::length(step);
  if (length > kMaxDragPerFrame) step *= kMaxDragPerFrame / length;
  if (length <= 0.0f) return;
  fingerAt_ += step;
  frame.Add(TouchKind::Move, fingerAt_);
}

bool BotPlayer::OnTarget(const ScreenView& view, glm::vec2 target) const {
  return glm::length(target - view.crosshair) <= kOnTarget * view.size.y;
}

bool BotPlayer::KeptLeaningOut(const ScreenView& view, glm::vec2 target) const {
  const glm::vec2 off = glm::abs(target - view.crosshair);
  return off.x <= 0.5f * kLeanOutView * view.size.x && off.y <= 0.5f * kLeanOutView * view.size.y;
}

void BotPlayer::TurnOnto(BotFrame& frame, const ScreenView& view, glm::vec2 target, double time) {
  frame.action = BotAction::Turn;
  // The finger goes down on one frame and drags from the next.
  if (finger_ == Finger::Up)
    PressAt(frame, Finger::Aim, view.size * kAimArea, time);
  else
    DragTowards(frame, view, target);
}

const WeaponButton* BotPlayer::Equipped(const ScreenView& view) const {
  for (const WeaponButton& w : view.weapons)
    if (w.equipped) return &w;
  return nullptr;
}

std::int32_t BotPlayer::MagazineOf(WeaponType weapon) const {
  const std::size_t i = Index(weapon);
  return i < magazines_.size() ? magazines_[i] : 0;
}

bool BotPlayer::ReleaseToShoot(const ScreenView& view) const {
  const WeaponButton* equipped = Equipped(view);
  if (equipped) return equipped->weapon == WeaponType::Sniper;
  // The launcher shows no weapon button and no reload, only the heal.
  return view.weapons.empty() && !view.reload.shown && view.heal.shown;
}

std::optional<glm::vec2> BotPlayer::GroupTarget(const ScreenView& view) const {
  const float spread = kGroupSpread * view.size.x;
  int best = 0;
  std::optional<glm::vec2> at;
  for (const SeenEnemy& a : view.enemies) {
    int near = 0;
    for (const SeenEnemy& b : view.enemies)
      if (glm::length(a.screen - b.screen) <= spread &&
          std::fabs(a.distance - b.distance) <= kGroupDepth)
        ++near;
    if (near >= 3 && near > best) {
      best = near;
      at = a.screen;
    }
  }
  return at;
}

const WeaponButton* BotPlayer::BetterWeapon(const ScreenView& view) const {
  const WeaponButton* equipped = Equipped(view);
  if (!equipped || view.weapons.size() < 2 || view.enemies.empty()) return nullptr;
  const bool close = view.enemies.front().distance < kShotgunRange;
  const bool holdsShotgun = equipped->weapon == WeaponType::ShotGun;
  if (close == holdsShotgun) return nullptr;
  for (const WeaponButton& w : view.weapons) {
    if (w.equipped || !w.shown) continue;
    if ((w.weapon == WeaponType::ShotGun) == close) return &w;
  }
  return nullptr;
}

void BotPlayer::Sweep(BotFrame& frame, const ScreenView& view, double time) {
  frame.action = BotAction::Look;
  if (!sweeping_) {
    sweeping_ = true;
    lookStart_ = time;
  }
  if (finger_ != Finger::Aim && finger_ != Finger::Fire) {
    if (finger_ != Finger::Up) {
      Lift(frame);
      return;
    }
    PressAt(frame, Finger::Aim, view.size * kAimArea, time);
    return;
  }
  // Right for a sweep, left for two, right for one: back where it began.
  const double t = std::fmod(time - lookStart_, 4.0 * kLookSweep);
  const float direction = (t < kLookSweep || t >= 3.0 * kLookSweep) ? 1.0f : -1.0f;
  const float x = fingerAt_.x + direction * kLookSpeed;
  if (finger_ == Finger::Aim && (x < kGripLeft * view.size.x || x > kGripRight * view.size.x)) {
    Lift(frame);
    return;
  }
  fingerAt_.x = x;
  frame.Add(TouchKind::Move, fingerAt_);
}

BotFrame BotPlayer::Think(const ScreenView& view, double time) {
  BotFrame frame;
  if (finger_ == Finger::Tap) {
    Lift(frame);
    return frame;
  }
  // An offer that holds the mission back is declined: the bot plays with its
  // own weapons, and the advert a trial asks for may never come.
  if (view.skipOffer.shown) {
    Tap(frame, view.skipOffer, BotAction::Wait, time);
    return frame;
  }
  if (!view.inMission || !view.controlsShown) {
    Lift(frame);
    return frame;
  }
  // Quiet is counted from the first sight of the controls, not from before.
  if (lastSeen_ < 0.0) lastSeen_ = time;
  for (const WeaponButton& w : view.weapons)
    if (w.rounds && Index(w.weapon) < magazines_.size())
      magazines_[Index(w.weapon)] = std::max(magazines_[Index(w.weapon)], *w.rounds);
  if (view.health) maxHealth_ = std::max(maxHealth_, *view.health);
  const SeenEnemy* target = view.enemies.empty() ? nullptr : &view.enemies.front();
  if (target) {
    frame.target = target->screen;
    lastSeen_ = time;
    seenOne_ = true;
    sweeping_ = false;
  }
  const bool recalls = !target && seenOne_ && time - lastSeen_ < kRecall;
  const bool lowHealth =
      view.health && maxHealth_ > 0 &&
      static_cast<float>(*view.health) < static_cast<float>(maxHealth_) * kHealShare;
  const WeaponButton* equipped = Equipped(view);
  // Rounds left in the weapon in hand; -1 when no label reads as a number.
  const std::int32_t rounds = equipped && equipped->rounds ? *equipped->rounds : -1;
  const bool empty = rounds == 0;

  if (finger_ == Finger::Fire) {
    // Leaning out: the buttons of cover are hidden, so what the weapon does
    // was read before going out.
    if (!target && view.fire.shown && !empty && time < peekUntil_) {
      // Looking round the cover's edge: the lean-out shows what cover hides,
      // where the enemy was a moment ago or, long after, all round.
      if (recalls)
        frame.action = BotAction::Look;
      else
        Sweep(frame, view, time);
      return frame;
    }
    if (!view.fire.shown || !target || empty || (lowHealth && view.medKits > 0))
      return LetGo(frame, BotAction::Duck);
    if (releaseToShoot_) {
      // The scope magnifies the picture, so the hand moves more gently, and
      // the shot waits until the picture has stopped sliding: the view goes
      // on turning a little after the finger stops.
      const bool steady =
          lastAim_ && glm::length(target->screen - *lastAim_) <= kSteady * view.size.y;
      lastAim_ = target->screen;
      if (time - pressedAt_ >= kSettle && steady &&
          glm::length(target->screen - view.crosshair) <= kScopeOnTarget * view.size.y) {
        nextShot_ = time + kAfterShot;
        lastAim_.reset();
        return LetGo(frame, BotAction::Shoot);
      }
      DragTowards(frame, view, target->screen, kScopeAimGain);
      frame.action = BotAction::Aim;
      return frame;
    }
    DragTowards(frame, view, target->screen);
    // The bar starts again with each lean-out: what shows before it has
    // settled is the last one's.
    const bool exposed = time - pressedAt_ >= kSettle && (view.danger || view.alarm >= kAlarmDuck);
    if (time - pressedAt_ >= kBurst || exposed) {
      duckUntil_ = time + kDuckTime;
      return LetGo(frame, BotAction::Duck);
    }
    frame.action = BotAction::Fire;
    return frame;
  }

  // In cover.
  releaseToShoot_ = ReleaseToShoot(view);
  if (lowHealth && view.heal.shown && view.medKits > 0) {
    Tap(frame, view.heal, BotAction::Heal, time);
    return frame;
  }
  if (view.grenade.shown && view.grenades > 0 && time >= nextGrenade_) {
    if (const std::optional<glm::vec2> group = GroupTarget(view)) {
      frame.target = *group;
      // The grenade flies at the enemy nearest the crosshair: turn onto the
      // group first.
      if (glm::length(*group - view.crosshair) <= 3.0f * kOnTarget * view.size.y) {
        nextGrenade_ = time + kGrenadeRest;
        Tap(frame, view.grenade, BotAction::Grenade, time);
        return frame;
      }
      TurnOnto(frame, view, *group, time);
      return frame;
    }
  }
  const std::int32_t magazine = equipped ? MagazineOf(equipped->weapon) : 0;
  if (view.reload.shown && !view.reloadDialShown && rounds >= 0 &&
      (empty || (!target && magazine > 0 && rounds * 2 < magazine))) {
    Tap(frame, view.reload, BotAction::Reload, time);
    return frame;
  }
  if (const WeaponButton* better = BetterWeapon(view); better && time >= nextSwap_) {
    nextSwap_ = time + kSwapRest;
    Tap(frame, *better, BotAction::Swap, time);
    return frame;
  }
  // Back in cover is when the cover's buttons are back; leaning out before
  // would call off the way back. Hurt, with a med kit, it stays down to heal.
  const bool inCover = view.heal.shown || view.reload.shown;
  const bool staysDown = lowHealth && view.medKits > 0;
  const bool canLeanOut =
      view.fire.shown && inCover && !staysDown && !empty && !view.reloadDialShown;
  if (target && canLeanOut && time >= duckUntil_ && time >= nextShot_) {
    // Leaning out zooms in: the scope shows a narrow cone round the
    // crosshair, the other weapons the middle of the view. A target outside
    // it is turned onto from cover first, or it is lost the moment he leans out.
    const bool turnFirst =
        releaseToShoot_ ? glm::length(target->screen - view.crosshair) > kScopeLead * view.size.y
                        : !KeptLeaningOut(view, target->screen) && finger_ != Finger::Fire;
    if (turnFirst) {
      TurnOnto(frame, view, target->screen, time);
      return frame;
    }
    LeanOut(frame, view, releaseToShoot_ ? BotAction::Aim : BotAction::Fire, time);
    return frame;
  }
  if (recalls && canLeanOut && time >= duckUntil_ && time >= nextShot_) {
    // He was just here: out again where he was, the view held on the spot.
    LeanOut(frame, view, BotAction::Look, time);
    peekUntil_ = time + kPeekTime;
    return frame;
  }
  if (!target && !recalls && time - lastSeen_ >= kLookAfter) {
    // Nobody in sight for a while: lean out and look from there, then from
    // cover again, in turn.
    const double quiet = time - lastSeen_ - kLookAfter;
    const double cycle = std::fmod(quiet, kPeekEvery);
    if (canLeanOut && cycle >= kPeekEvery - kPeekTime && quiet >= kPeekEvery - kPeekTime) {
      LeanOut(frame, view, BotAction::Look, time);
      peekUntil_ = time + kPeekTime;
      return frame;
    }
    Sweep(frame, view, time);
    return frame;
  }
  Lift(frame);
  return frame;
}

}  // namespace game::bot
