// The bot reads the screens between missions as they are drawn: each button
// with the words on it, and whether a tap at its middle would reach it.

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/bot/MenuScreenReader.h"

namespace game::bot {
namespace {

class BotMenuReader : public ::testing::Test {
 protected:
  // Members are initialised in this order, and both the service lookup and MakeCanvas use the
  // world, so it has to stay first.
  engine::World world{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
  engine::World::Scope scope{world};
  engine::UiService& ui = world.Service<engine::UiService>();
  engine::GameObject& canvas = MakeCanvas();

  engine::GameObject& MakeCanvas() {
    engine::GameObject& o = world.CreateObject("Canvas");
    o.AddComponent<engine::RectTransform>();
    o.AddComponent<engine::Canvas>();
    return o;
  }
  // A box from (x, y) to (x + w, y + h) on screen, from the lower-left corner.
  engine::GameObject& Box(engine::GameObject& parent, const char* name, float x, float y, float w,
                          float h) {
    engine::GameObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<engine::RectTransform>();
    // With both anchors and the pivot at the lower-left corner, the anchored position is the box's
    // own lower-left corner and the size delta is its full size.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    o.AddComponent<engine::Image>();
    return o;
  }
  engine::Button& LabelledButton(const char* name, const char* caption, float x, float y) {
    engine::GameObject& o = Box(canvas, name, x, y, 300, 120);
    auto& button = o.AddComponent<engine::Button>();
    engine::GameObject& label = o.CreateChild("Label");
    auto& rt = label.AddComponent<engine::RectTransform>();
    // Anchors on opposite corners with no size delta stretch the label over the whole button.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    auto& text = label.AddComponent<engine::Text>();
    text.SetText(caption);
    // The label covers the button's middle, so it is kept out of raycasts to let the tap test
    // there meet the button's box.
    text.raycastTarget = false;
    return button;
  }
  MenuView Read() {
    // No frame runs between building the screen and reading it, so the layout is brought up to
    // date here.
    ui.UpdateLayout();
    MenuView view;
    reader.Read(world, view);
    return view;
  }
  MenuScreenReader reader;
};

TEST_F(BotMenuReader, ButtonsWithTheirWordsWhereTheyAreDrawn) {
  LabelledButton("Play", "PLAY", 390, 200);
  engine::Button& locked = LabelledButton("Hard", "HARD", 390, 400);
  locked.interactable = false;
  engine::GameObject& title = Box(canvas, "Title", 0, 1700, 1080, 200);
  // Box adds an image to everything it makes; switched off, it leaves the title as words alone.
  title.GetComponent<engine::Image>()->SetEnabled(false);
  auto& heading = title.AddComponent<engine::Text>();
  heading.SetText("Operation Overlord");

  const MenuView view = Read();
  ASSERT_EQ(view.buttons.size(), 2u);
  EXPECT_EQ(view.buttons[0].caption, "PLAY");
  EXPECT_TRUE(view.buttons[0].reachable);
  // The middle of the box: 390 + 300 / 2 = 540 and 200 + 120 / 2 = 260.
  EXPECT_EQ(view.buttons[0].Centre(), glm::vec2(540, 260));
  const MenuButton* play = view.Find("play");  // letters compared without case
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->caption, "PLAY");
  EXPECT_EQ(view.Find("LA"), nullptr);  // whole words only
  // A greyed-out button is seen but not chosen.
  EXPECT_FALSE(view.buttons[1].interactable);
  EXPECT_EQ(view.Find("HARD"), nullptr);
  // Only the heading is listed: words on buttons are captions and do not appear among the texts.
  EXPECT_EQ(view.texts, std::vector<std::string>{"Operation Overlord"});
}

TEST_F(BotMenuReader, AButtonUnderAPanelCannotBeReached) {
  LabelledButton("Play", "PLAY", 390, 200);
  // Created after Play under the same canvas, the panel lies over it and covers its middle at
  // (540, 260).
  engine::GameObject& popup = Box(canvas, "Popup", 0, 0, 1080, 1920);
  // Built on the canvas and then moved under the popup with its place on screen kept, so it lies
  // over the panel and stays reachable.
  LabelledButton("Close", "CLOSE", 390, 900).GetGameObject().SetParent(&popup, true);
  const MenuView view = Read();
  EXPECT_EQ(view.Find("PLAY"), nullptr);
  ASSERT_NE(view.Find("CLOSE"), nullptr);
  popup.SetActive(false);
  // The earlier view is a snapshot, so the screen is read again once the popup is hidden.
  EXPECT_NE(Read().Find("PLAY"), nullptr);
}

}  // namespace
}  // namespace game::bot
