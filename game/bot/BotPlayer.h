#pragma once
// A player made of rules: from what the screen shows (ScreenView) it decides
// what one finger does on the touch screen, frame by frame. It leans out to
// fire when an enemy is in sight and drags the crosshair onto the nearest
// one's chest; it ducks back now and then, before the safe-time bar fills
// and at low health; it reloads when the magazine runs low with nobody in
// sight, heals below half health, throws a grenade at a close group, takes
// the weapon that suits the range, and with the sniper rifle or the rocket
// launcher aims first and lets go to shoot.
//
// It holds no randomness and reads no clock but the time it is given, so the
// same screens give the same touches.

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/bot/ScreenView.h"

namespace game::bot {

enum class TouchKind : std::uint8_t { Press, Move, Release };

struct TouchCommand {
  TouchKind kind = TouchKind::Press;
  glm::vec2 at{0.0f};
};

// What the bot chose on a frame, by name, as the trace reports it.
enum class BotAction : std::uint8_t {
  Wait,   // no controls on screen, or nothing to do
  Look,   // nobody in sight: sweeping the view
  Turn,   // in cover: dragging the view onto a target
  Fire,   // leaning out, holding fire, on or onto the target
  Aim,    // sniper rifle or rocket launcher out, settling on the target
  Shoot,  // letting go of the sniper rifle or rocket launcher: the shot
  Duck,   // letting go of fire to go back into cover
  Reload,
  Heal,
  Grenade,
  Swap,
  Tap,  // between missions: a button of a menu, a result or a popup
};
std::string_view ToString(BotAction action);

struct BotFrame {
  std::array<TouchCommand, 2> touches{};
  int touchCount = 0;
  BotAction action = BotAction::Wait;
  std::optional<glm::vec2> target;  // the screen point aimed at

  void Add(TouchKind kind, glm::vec2 at) {
    if (touchCount < static_cast<int>(touches.size())) touches[touchCount++] = {kind, at};
  }
};

class BotPlayer {
 public:
  // Fraction of the crosshair's distance to the target that one frame's drag
  // asks the view to turn: a steady hand that does not overshoot the lag of
  // the view's smoothing.
  static constexpr float kAimGain = 0.03f;
  static constexpr float kMaxDragPerFrame = 40.0f;  // pixels
  // On target: the crosshair this close to the chest, as a share of the
  // screen's height.
  static constexpr float kOnTarget = 0.025f;
  // Leaning out zooms the view in: of what the cover's view shows, only about
  // this middle share (of the width and of the height) stays on the screen.
  // A target outside it is turned onto from cover first, or the lean-out
  // would lose it at once.
  static constexpr float kLeanOutView = 0.5f;
  // Seconds of firing before ducking back once, and how long to stay down.
  static constexpr double kBurst = 4.0;
  static constexpr double kDuckTime = 0.6;
  // It also ducks as the safe-time bar nears full: after that, shots land.
  static constexpr float kAlarmDuck = 0.85f;
  // The lean-out of the sniper rifle and the rocket launcher must settle
  // before letting go fires.
  static constexpr double kSettle = 0.6;
  static constexpr double kAfterShot = 0.9;
  // The sniper rifle leans out only with the target this near the crosshair
  // (a share of the screen's height): well inside what the scope shows.
  static constexpr float kScopeLead = 0.06f;
  // A scope magnifies: the shot waits for the crosshair this near the chest.
  static constexpr float kScopeOnTarget = 0.004f;
  // In the scope: a third of the drag, and the target still to within this
  // share of the screen's height from one frame to the next before the shot.
  static constexpr float kScopeAimGain = kAimGain / 3.0f;
  static constexpr float kSteady = 0.001f;
  // Health share under which the bot ducks and heals.
  static constexpr float kHealShare = 0.5f;
  // Three enemies within this share of the screen's width of one another,
  // at depths within kGroupDepth metres, are worth a grenade.
  static constexpr float kGroupSpread = 0.12f;
  static constexpr float kGroupDepth = 6.0f;
  static constexpr double kGrenadeRest = 6.0;
  static constexpr double kSwapRest = 4.0;
  // The shotgun suits enemies nearer than this; further, the other weapon.
  static constexpr float kShotgunRange = 12.0f;
  static constexpr double kLookAfter = 1.5;  // seconds with nobody in sight
  static constexpr double kLookSweep = 2.5;  // seconds each way
  static constexpr float kLookSpeed = 3.0f;  // pixels a frame
  // While nobody is in sight, every kPeekEvery seconds the bot leans out for
  // kPeekTime to look from beside the cover (firing, as leaning out does).
  static constexpr double kPeekEvery = 6.0;
  static constexpr double kPeekTime = 1.5;
  // An enemy lost from sight this recently is still where he was: the bot
  // keeps the view on that spot and leans out there again, instead of
  // sweeping the view away from him.
  static constexpr double kRecall = 5.0;

  BotFrame Think(const ScreenView& view, double time);

  // For tests: whether the finger is down, and on the fire area.
  bool FingerDown() const { return finger_ != Finger::Up; }
  bool FingerOnFire() const { return finger_ == Finger::Fire; }

 private:
  enum class Finger : std::uint8_t { Up, Fire, Aim, Tap };

  void Lift(BotFrame& frame);
  // Lifts the finger off the fire area: the soldier goes back into cover.
  BotFrame& LetGo(BotFrame& frame, BotAction action);
  void PressAt(BotFrame& frame, Finger finger, glm::vec2 at, double time);
  void Tap(BotFrame& frame, const ScreenButton& button, BotAction action, double time);
  // Holds the fire area to lean out (the finger lifted first when it holds
  // something else).
  void LeanOut(BotFrame& frame, const ScreenView& view, BotAction action, double time);
  // Moves the finger so the view turns the crosshair towards `target`.
  void DragTowards(BotFrame& frame, const ScreenView& view, glm::vec2 target,
                   float gain = kAimGain);
  void Sweep(BotFrame& frame, const ScreenView& view, double time);
  bool OnTarget(const ScreenView& view, glm::vec2 target) const;
  bool KeptLeaningOut(const ScreenView& view, glm::vec2 target) const;
  // From cover: puts the finger on the aim area and turns the view onto
  // `target`.
  void TurnOnto(BotFrame& frame, const ScreenView& view, glm::vec2 target, double time);
  const WeaponButton* Equipped(const ScreenView& view) const;
  bool ReleaseToShoot(const ScreenView& view) const;
  std::optional<glm::vec2> GroupTarget(const ScreenView& view) const;
  const WeaponButton* BetterWeapon(const ScreenView& view) const;
  std::int32_t MagazineOf(WeaponType weapon) const;

  Finger finger_ = Finger::Up;
  bool releaseToShoot_ = false;  // the weapon in hand fires on letting go
  glm::vec2 fingerAt_{0.0f};
  double pressedAt_ = 0.0;
  double duckUntil_ = -1.0;
  double lastSeen_ = -1.0;  // when an enemy was last in sight
  bool seenOne_ = false;    // whether one has been in sight at all
  double lookStart_ = 0.0;
  bool sweeping_ = false;
  double nextGrenade_ = 0.0;
  double nextSwap_ = 0.0;
  double nextShot_ = 0.0;
  double peekUntil_ = 0.0;
  std::optional<glm::vec2> lastAim_;  // where the target showed in the scope last frame
  std::int32_t maxHealth_ = 0;
  std::array<std::int32_t, 5> magazines_{};  // the most rounds seen per weapon kind
};

}  // namespace game::bot
