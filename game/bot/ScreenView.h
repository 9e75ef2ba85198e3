#pragma once
// What the bot sees on one frame: the HUD's controls and read-outs as they
// are drawn, and where the enemies in sight appear on the screen. Nothing in
// it comes from inside the player or the enemies; a reader fills it from the
// screen (HudScreenReader), tests fill it by hand. The machine gun and the
// rocket launcher need no looking at: the mission's path walks the soldier
// into their points.

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/ui/UiTypes.h"
#include "game/core/GameEnums.h"

namespace game::bot {

// A control on the HUD: shown or not, and where to touch it.
struct ScreenButton {
  bool shown = false;
  engine::Rect rect{};
  glm::vec2 Centre() const { return rect.center(); }
};

// A weapon button: the weapon its icon shows, whether it is the one in hand,
// and the rounds its label shows.
struct WeaponButton : ScreenButton {
  WeaponType weapon = WeaponType::SMG;
  bool equipped = false;
  std::optional<std::int32_t> rounds;  // none when the label does not read as a number
};

// An enemy in sight: the point to aim at (its chest) in screen pixels and how
// far it is, as depth reads on a screen (nearer is larger).
struct SeenEnemy {
  glm::vec2 screen{0.0f};
  float distance = 0.0f;
};

struct ScreenView {
  glm::vec2 size{0.0f};       // the screen, in pixels
  glm::vec2 crosshair{0.0f};  // where shots go
  bool inMission = false;     // the mission HUD is up
  bool controlsShown = false;
  // The skip button of an offer that holds the mission back until it is
  // answered (a weapon to try before the first wave).
  ScreenButton skipOffer;
  ScreenButton fire;  // the fire area
  ScreenButton reload;
  ScreenButton heal;
  ScreenButton grenade;
  std::vector<WeaponButton> weapons;  // shown ones only, in slot order
  std::optional<std::int32_t> health;
  std::int32_t medKits = 0;   // 0 when the heal button shows its advert mark
  std::int32_t grenades = 0;  // likewise
  bool reloadDialShown = false;
  // The safe-time bar while it shows (0 to 1: full means the enemies' shots
  // land), and the danger mark once it has filled.
  float alarm = 0.0f;
  bool danger = false;
  std::vector<SeenEnemy> enemies;  // in sight, nearest first
};

}  // namespace game::bot
