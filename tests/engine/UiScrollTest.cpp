/*
 * Drives a scroll view and its bar through simulated touches and checks that the two agree. The
 * fixture builds the canvas, then the view with its column, then the bar, and links the bar to the
 * view. Input is queued with Press, Move and Release and takes effect when the world runs a frame,
 * so tests alternate the two. The column hangs from its top edge: an anchored y of 0 shows the top
 * and 600, which is 1000 - 400, shows the bottom. The normalized position runs the other way, from
 * 1 at the top to 0 at the bottom.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiTweens.h"
#include "support/UiCanvas.h"

namespace engine {
namespace {

// A 400 x 400 view at (100, 100) on screen over a column 1000 tall, with a
// vertical bar beside it at (510, 100), 20 x 400.
class UiScroll_ : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  Input& input = world.Service<Input>();
  UiService& ui = world.Service<UiService>();
  // The helpers used from here on read members declared above them: the view needs the canvas, the
  // content comes from the view, and the bar is stored in the view. The order has to stay as it
  // is.
  GameObject& canvas = MakeCanvas();
  ScrollRect& scroll = MakeScrollView();
  RectTransform& content = *scroll.content;
  Scrollbar& bar = MakeBar();

  GameObject& MakeCanvas() { return testing_support::MakeCanvas(world); }

  // Anchors and pivot are all at the lower left, so for a child of the canvas at scale 1 the
  // position and size read directly as screen pixels.
  static RectTransform& Place(GameObject& o, glm::vec2 position, glm::vec2 size) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
  }

  static RectTransform& Stretch(GameObject& o) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    return rt;
  }

  ScrollRect& MakeScrollView() {
    GameObject& view = canvas.CreateChild("Scroll View");
    Place(view, {100, 100}, {400, 400});
    // The column has no graphic of its own, so this image is the one under a touch inside the
    // view.
    view.AddComponent<Image>();
    view.AddComponent<RectMask2D>();
    GameObject& column = view.CreateChild("Content");
    auto& rt = column.AddComponent<RectTransform>();
    // The column is as wide as the view and hangs from its top edge by a pivot at the top, so
    // raising its y moves later content into sight.
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, 1000});
    rt.SetAnchoredPosition({0, 0});
    auto& s = view.AddComponent<ScrollRect>();
    s.content = &rt;
    s.horizontal = false;
    return s;
  }

  Scrollbar& MakeBar() {
    GameObject& o = canvas.CreateChild("Scrollbar Vertical");
    Place(o, {510, 100}, {20, 400});
    o.AddComponent<Image>();
    GameObject& area = o.CreateChild("Sliding Area");
    Stretch(area);
    GameObject& handle = area.CreateChild("Handle");
    // The handle starts out filling the sliding area. The bar then moves and sizes it by its
    // anchors, which the tests read back.
    auto& handleRect = Stretch(handle);
    handle.AddComponent<Image>();
    auto& b = o.AddComponent<Scrollbar>();
    b.direction = ScrollbarDirection::BottomToTop;
    b.handleRect = &handleRect;
    // This link makes the view report its position and shown share to the bar, and lets the bar
    // move the content.
    scroll.verticalScrollbar = &b;
    return b;
  }

  // Moves the content by exactly the distance from start to end. The first step of 20 pixels
  // passes the threshold, and the same 20 are added to the end point: from y 300 to 500 the touch
  // goes to 320 and then 520, and the content follows for 200. The two points must differ, since
  // their difference is normalized. With release false the touch stays down for the caller.
  void Drag(glm::vec2 from, glm::vec2 to, bool release = true) {
    input.Press(0, from);
    world.Frame();
    // The drag starts once the touch has moved 10 pixels; it follows the
    // touch from there.
    const glm::vec2 dir = glm::normalize(to - from);
    input.Move(0, from + dir * 20.0f);
    world.Frame();
    input.Move(0, to + dir * 20.0f);
    world.Frame();
    if (release) {
      input.Release(0, to + dir * 20.0f);
      world.Frame();
    }
  }
};

TEST_F(UiScroll_, TheBarReadsOneAtTheTopAndZeroAtTheBottom) {
  world.Frame();
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  EXPECT_FLOAT_EQ(bar.size(), 0.4f);  // 400 of 1000 shown
  // The handle sits at the top of its track.
  EXPECT_FLOAT_EQ(bar.handleRect->anchorMin().y, 0.6f);
  EXPECT_FLOAT_EQ(bar.handleRect->anchorMax().y, 1.0f);

  // The content moves at once, but the bar is read only after a frame has run.
  scroll.SetVerticalNormalizedPosition(0.0f);
  EXPECT_NEAR(content.anchoredPosition().y, 600.0f, 1e-3f);
  world.Frame();
  EXPECT_FLOAT_EQ(bar.value(), 0.0f);
  EXPECT_FLOAT_EQ(bar.handleRect->anchorMin().y, 0.0f);
  EXPECT_FLOAT_EQ(bar.handleRect->anchorMax().y, 0.4f);
}

TEST_F(UiScroll_, SettingTheBarScrollsTheContent) {
  world.Frame();
  bar.SetValue(0.5f);
  // Halfway along the 600 units of travel, and without a frame in between: the bar's change
  // reaches the content directly.
  EXPECT_NEAR(content.anchoredPosition().y, 300.0f, 1e-3f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 0.5f, 1e-4f);

  // A tween of the bar, as the store's focus does.
  TweenValue(bar, 1.0f, 0.5f);
  // Longer than the tween's half second, so the final value is set before it is checked.
  world.RunFor(0.6);
  EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
}

TEST_F(UiScroll_, DraggingMovesTheContentWithTheTouch) {
  // Without inertia the content stops with the touch, which makes the exact distance testable
  // after the release.
  scroll.inertia = false;
  world.Frame();
  Drag({300, 300}, {300, 500}, false);
  EXPECT_TRUE(scroll.isDragging());
  EXPECT_NEAR(content.anchoredPosition().y, 200.0f, 1e-3f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f - 200.0f / 600.0f, 1e-4f);
  EXPECT_NEAR(bar.value(), 1.0f - 200.0f / 600.0f, 1e-4f);
  // The same point the drag ended on, so letting go adds no further movement.
  input.Release(0, {300, 520});
  world.Frame();
  EXPECT_FALSE(scroll.isDragging());
  world.Frames(30);
  EXPECT_NEAR(content.anchoredPosition().y, 200.0f, 1e-3f) << "no inertia: it stays";
}

TEST_F(UiScroll_, WithInertiaTheContentCoastsAndSlowsDown) {
  world.Frame();
  Drag({300, 200}, {300, 300});
  const float released = content.anchoredPosition().y;
  EXPECT_GT(scroll.velocity().y, 0.0f);
  world.Frames(10);
  const float coasted = content.anchoredPosition().y;
  EXPECT_GT(coasted, released);
  world.RunFor(5.0);
  // Compared with exact zero: the speed has to come to a full stop and not merely shrink,
  // otherwise the resting position below would keep changing.
  EXPECT_EQ(scroll.velocity(), glm::vec2(0.0f));
  const float rest = content.anchoredPosition().y;
  world.Frames(10);
  EXPECT_EQ(content.anchoredPosition().y, rest);
}

TEST_F(UiScroll_, AnElasticViewGivesWayPastTheEdgeAndSpringsBack) {
  world.Frame();
  Drag({300, 450}, {300, 250}, false);  // pulling the top of the content down
  // 200 units past the edge of a 400 unit view come out as 86.3.
  EXPECT_NEAR(content.anchoredPosition().y, -86.27f, 0.01f);
  // Lifts the touch where the drag left it, so the motion after this is the spring alone. It is
  // within half a unit after 0.5 seconds and within 0.01 after 3.
  input.Release(0, {300, 230});
  world.RunFor(0.5);
  EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 0.5f);
  world.RunFor(2.5);
  EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 0.01f);
  EXPECT_NEAR(scroll.verticalNormalizedPosition(), 1.0f, 1e-3f);
}

TEST_F(UiScroll_, AClampedViewStopsAtTheEdge) {
  scroll.movementType = MovementType::Clamped;
  world.Frame();
  Drag({300, 450}, {300, 250});
  EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 1e-3f);
  world.Frames(30);
  EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 1e-3f);
  // The touch travels 1000 pixels, but the content can move only 600.
  Drag({300, 200}, {300, 1200});  // far past the bottom
  world.Frames(60);
  EXPECT_NEAR(content.anchoredPosition().y, 600.0f, 1e-3f);
  EXPECT_FLOAT_EQ(bar.value(), 0.0f);
}

TEST_F(UiScroll_, ADragThatStartsOnAButtonScrollsAndDoesNotClick) {
  scroll.inertia = false;
  // The row fills the top 100 units of the column, screen y 400 to 500, so a press at y 450 lands
  // on the button.
  GameObject& row = content.GetGameObject().CreateChild("Row");
  auto& rt = row.AddComponent<RectTransform>();
  rt.SetAnchors({0, 1}, {1, 1});
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({0, 100});
  row.AddComponent<Image>();
  int clicks = 0;
  row.AddComponent<Button>().onClick.AddListener([&] { ++clicks; });
  world.Frame();

  input.Press(0, {300, 450});
  world.Frame();
  input.Release(0, {300, 450});
  world.Frame();
  EXPECT_EQ(clicks, 1);

  // The row moves up with the touch and still lies beneath it at the release, so the click is
  // dropped because of the drag and not because the touch left the button.
  Drag({300, 450}, {300, 500});
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(content.anchoredPosition().y, 50.0f, 1e-3f);
}

TEST_F(UiScroll_, DraggingTheHandleSetsTheValue) {
  world.Frame();
  // The handle covers y 340..500 of the track (100..500).
  input.Press(0, {520, 420});
  world.Frame();
  // A move of 120 down, counted in full from the press point. The handle is 160 long in a track of
  // 400, so it can travel 240 and the value drops by half.
  input.Move(0, {520, 300});
  world.Frame();
  // 120 of the 240 units the handle can travel.
  EXPECT_NEAR(bar.value(), 0.5f, 1e-4f);
  EXPECT_NEAR(content.anchoredPosition().y, 300.0f, 1e-2f);
  input.Move(0, {520, -500});
  world.Frame();
  EXPECT_FLOAT_EQ(bar.value(), 0.0f);
  input.Release(0, {520, -500});
  world.Frame();
}

TEST_F(UiScroll_, AWideRowScrollsSideways) {
  scroll.horizontal = true;
  scroll.vertical = false;
  scroll.inertia = false;
  // Turns the column into a row that hangs from the left edge. It is 1200 wide in a view of 400,
  // so x runs from 0 to -800 and a drag of 200 gives 200 / 800 = 0.25.
  content.SetAnchors({0, 0}, {0, 1});
  content.SetPivot({0, 0.5f});
  content.SetSizeDelta({1200, 0});
  content.SetAnchoredPosition({0, 0});
  world.Frame();
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0.0f);  // its left shows
  Drag({400, 300}, {200, 300}, false);
  EXPECT_NEAR(content.anchoredPosition().x, -200.0f, 1e-3f);
  EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 1e-3f);
  EXPECT_NEAR(scroll.horizontalNormalizedPosition(), 0.25f, 1e-4f);
  scroll.SetHorizontalNormalizedPosition(1.0f);
  EXPECT_NEAR(content.anchoredPosition().x, -800.0f, 1e-3f);
}

TEST_F(UiScroll_, ABarWithStepsSnapsItsValue) {
  // Five steps allow the values 0, 0.25, 0.5, 0.75 and 1. The nearest one wins, so 0.6 becomes 0.5
  // and 0.9 becomes 1, while values out of range are clamped first or last to the end.
  bar.numberOfSteps = 5;
  bar.SetValue(0.6f);
  EXPECT_FLOAT_EQ(bar.value(), 0.5f);
  bar.SetValue(0.9f);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  bar.SetValue(-3.0f);
  EXPECT_FLOAT_EQ(bar.value(), 0.0f);
}

TEST_F(UiScroll_, ContentShorterThanTheViewShowsItsTop) {
  // With 300 units in a view of 400 there is nothing to scroll. The position reads 1 and the bar's
  // size stops at 1 instead of 400 / 300, and a drag springs back to the top.
  content.SetSizeDelta({0, 300});
  world.Frame();
  EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.0f);
  EXPECT_FLOAT_EQ(bar.size(), 1.0f);
  Drag({300, 300}, {300, 400});
  world.RunFor(3.0);
  EXPECT_NEAR(content.anchoredPosition().y, 0.0f, 0.01f);
}

}  // namespace
}  // namespace engine
