#pragma once
// The bot between missions: from what the screens show (MenuView) it taps
// its way from a mission's results back into the next mission. It takes what
// a screen offers (continue, claim, collect, close), never pays and never
// asks for an advert, and on the menu presses play, which starts the newest
// mission open to play. A tap is a press and, on the next frame, a release
// at the same point; between taps it lets the screens settle.

#include <glm/vec2.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/bot/BotPlayer.h"
#include "game/bot/MenuScreenReader.h"

namespace game::bot {

class MenuBot {
 public:
  // Seconds the screen must stay as it is (no text changing, no button
  // coming or going) before a tap, and after a tap before the next one:
  // panels slide and count, and a player waits to read them.
  static constexpr double kSettle = 0.8;
  // The same button tapped this many times in a row while the screen stays
  // as it was is left alone for the next choice (it does nothing for us).
  static constexpr int kMostRepeats = 4;

  // The words that mark what to tap, in order of preference: leave a result
  // or a reward, then close what is open, then play (the menu's button, and
  // the warning's over a weak weapon, read "Deploy!").
  static constexpr std::string_view kChoices[] = {"CONTINUE", "CLAIM", "COLLECT",   "TAP TO",
                                                  "OK",       "CLOSE", "NO THANKS", "LATER",
                                                  "PLAY",     "DEPLOY"};

  BotFrame Think(const MenuView& view, double time);
  // Whether the screen offers something worth a tap.
  bool HasChoice(const MenuView& view) const { return Choose(view) != nullptr; }
  // A tap under way: the release comes next frame.
  bool FingerDown() const { return fingerDown_; }

 private:
  const MenuButton* Choose(const MenuView& view) const;

  bool fingerDown_ = false;
  glm::vec2 at_{0.0f};
  double lastTap_ = -1e9;
  std::string lastCaption_;
  std::uint64_t lastScreen_ = 0;  // every caption and text of the screen at the last tap
  std::uint64_t screen_ = 0;      // the same, as last seen
  double stableSince_ = 0.0;
  int repeats_ = 0;
  // Buttons given up on while the screen stays as it is.
  std::vector<std::string> givenUp_;
};

}  // namespace game::bot
