// Between missions the bot taps what takes it on: out of the results, past
// rewards and popups, then play; a tap is a press and a release, with time
// for the screen to settle in between.

#include <gtest/gtest.h>

#include "game/bot/MenuBot.h"

namespace game::bot {
namespace {

MenuButton MenuBotButton(const char* caption, float x, float y) {
  MenuButton b;
  b.rect = engine::Rect{x, y, 200, 100};
  b.caption = caption;
  b.reachable = true;
  b.interactable = true;
  return b;
}

TEST(BotMenus, TapsWhatLeadsOnInOrderOfPreference) {
  struct Case {
    std::vector<MenuButton> buttons;
    const char* tapped;  // nullptr: nothing worth a tap
  };
  MenuButton covered = MenuBotButton("CONTINUE", 0, 0);
  covered.reachable = false;
  MenuButton greyed = MenuBotButton("Claim x3", 0, 0);
  greyed.interactable = false;
  const std::vector<Case> cases = {
      {{MenuBotButton("PLAY", 0, 0), MenuBotButton("Continue", 300, 0)}, "Continue"},
      {{MenuBotButton("SETTINGS", 0, 0), MenuBotButton("PLAY", 300, 0)}, "PLAY"},
      {{covered, MenuBotButton("CLOSE", 300, 0)}, "CLOSE"},
      {{greyed, MenuBotButton("ARMORY", 300, 0)}, nullptr},
      {{}, nullptr},
  };
  for (const Case& c : cases) {
    MenuView view;
    view.buttons = c.buttons;
    MenuBot bot;
    const BotFrame frame = bot.Think(view, 10.0);
    if (!c.tapped) {
      EXPECT_EQ(frame.touchCount, 0);
      continue;
    }
    SCOPED_TRACE(c.tapped);
    ASSERT_EQ(frame.touchCount, 1);
    EXPECT_EQ(frame.touches[0].kind, TouchKind::Press);
    EXPECT_EQ(frame.action, BotAction::Tap);
    const auto chosen = std::find_if(c.buttons.begin(), c.buttons.end(),
                                     [&](const MenuButton& b) { return b.caption == c.tapped; });
    EXPECT_EQ(frame.touches[0].at, chosen->Centre());
  }
}

TEST(BotMenus, ReleasesNextFrameWaitsForTheScreenAndGivesUpOnADeadButton) {
  MenuView view;
  view.buttons = {MenuBotButton("CLOSE", 0, 0), MenuBotButton("PLAY", 400, 0)};
  MenuBot bot;
  double t = 0.0;
  ASSERT_EQ(bot.Think(view, t).touches[0].kind, TouchKind::Press);
  const BotFrame up = bot.Think(view, t += 1.0 / 60.0);
  ASSERT_EQ(up.touchCount, 1);
  EXPECT_EQ(up.touches[0].kind, TouchKind::Release);
  EXPECT_EQ(bot.Think(view, t += 0.1).touchCount, 0);  // settling
  // The screen never changes: after a few taps the close button is given up
  // for the next choice.
  int closes = 1;
  glm::vec2 last{0.0f};
  for (int i = 0; i < 6; ++i) {
    t += MenuBot::kSettle;
    const BotFrame down = bot.Think(view, t);
    ASSERT_EQ(down.touchCount, 1);
    last = down.touches[0].at;
    if (last == view.buttons[0].Centre()) ++closes;
    bot.Think(view, t += 1.0 / 60.0);
  }
  EXPECT_EQ(closes, MenuBot::kMostRepeats);
  EXPECT_EQ(last, view.buttons[1].Centre());
  // A new screen with the same button: it is worth trying again.
  view.texts = {"New reward"};
  const BotFrame again = bot.Think(view, t += MenuBot::kSettle);
  ASSERT_EQ(again.touchCount, 1);
  EXPECT_EQ(again.touches[0].at, view.buttons[0].Centre());
}

}  // namespace
}  // namespace game::bot
