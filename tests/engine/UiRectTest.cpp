/*
 * Checks where interface rectangles end up on screen by building a small tree under one canvas and
 * comparing edges in pixels. The fixture makes a fresh world and canvas for each test, and Element
 * hangs a rectangle with given anchors, pivot, position and size under a parent. The tests then
 * change the screen, the scaler, a parent or the Transform, and read the result through
 * GetScreenRect or the corner and point queries. Canvas units turn into pixels through the canvas
 * scale, so expected edges are unit distances times that scale. Several tests read results without
 * running a layout pass, so the values must be up to date on request.
 */
#include <gtest/gtest.h>

#include <array>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"
#include "support/UiCanvas.h"

namespace engine {
namespace {

constexpr float kTolerance = 1e-3f;

// Members are initialised in the order they are declared, and each one uses those above it: the
// canvas needs the world, and the scaler is taken from the canvas. Reordering them would read a
// reference before it is bound.
class UiRect_ : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  UiService& ui = world.Service<UiService>();
  GameObject& canvasObject = MakeCanvas();
  // Dereferenced without a check, so the object made by the support helper has to carry a
  // CanvasScaler.
  CanvasScaler& scaler = *canvasObject.GetComponent<CanvasScaler>();

  GameObject& MakeCanvas() { return testing_support::MakeCanvas(world, "Canvas", true); }

  // The size delta is added to the span between the anchors: with equal anchors it is the plain
  // size, while with anchors 0 to 1 a delta of -20 makes the element 20 units smaller than its
  // parent.
  RectTransform& Element(GameObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                         glm::vec2 pivot, glm::vec2 position, glm::vec2 sizeDelta) {
    GameObject& o = parent.CreateChild("Element");
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetSizeDelta(sizeDelta);
    rt.SetAnchoredPosition(position);
    return rt;
  }

  static Rect Screen(const RectTransform& rt) { return GetScreenRect(rt); }
};

// Compares the four edges and not position and size, so a failure shows which side is off.
void ExpectRect(const Rect& r, float x0, float y0, float x1, float y1) {
  EXPECT_NEAR(r.xMin(), x0, kTolerance);
  EXPECT_NEAR(r.yMin(), y0, kTolerance);
  EXPECT_NEAR(r.xMax(), x1, kTolerance);
  EXPECT_NEAR(r.yMax(), y1, kTolerance);
}

TEST_F(UiRect_, TheCanvasCoversTheScreenInReferenceUnits) {
  // Default screen and reference: one unit per pixel.
  const Rect r = RectTransform::Of(canvasObject)->rect();
  EXPECT_FLOAT_EQ(r.width, 1080.0f);
  EXPECT_FLOAT_EQ(r.height, 1920.0f);
  ExpectRect(Screen(*RectTransform::Of(canvasObject)), 0, 0, 1080, 1920);
}

struct ScreenCase {
  int width;
  int height;
  float match;
  float scale;  // screen pixels per canvas unit
};

class UiRectScreens_ : public UiRect_, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(UiRectScreens_, AnchorsPlaceElementsAtEveryScreenSize) {
  const ScreenCase c = GetParam();
  scaler.matchWidthOrHeight = c.match;
  GameObject& canvas = canvasObject;
  // The elements are built at the default screen size and the real size is set afterwards, so this
  // also checks that existing elements are placed again when the screen changes.
  RectTransform& centred =
      Element(canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  // Anchor and pivot are both the upper right corner, so the position is the gap to that corner:
  // the right edge lies 20 units in, and the left edge 20 + 100 = 120.
  RectTransform& corner = Element(canvas, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50});
  RectTransform& stretched = Element(canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Offsets are measured from the anchor corners, the minimum from the lower left and the maximum
  // from the upper right. Negative maximum values therefore pull the right and top edges inwards.
  stretched.SetOffsetMin({10, 20});
  stretched.SetOffsetMax({-30, -40});
  // Stretched across the width but of fixed height: 100 units less than the canvas, centred,
  // leaves 50 at each side, and with the pivot on its lower edge it covers y 50 to 200.
  RectTransform& bottomBar = Element(canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, 50}, {-100, 150});
  ui.SetScreenSize(c.width, c.height);

  const float W = static_cast<float>(c.width);
  const float H = static_cast<float>(c.height);
  const float s = c.scale;
  EXPECT_NEAR(RectTransform::Of(canvas)->rect().width, W / s, 0.01f);
  ExpectRect(Screen(centred), W / 2 - 100 * s, H / 2 - 50 * s, W / 2 + 100 * s, H / 2 + 50 * s);
  ExpectRect(Screen(corner), W - 120 * s, H - 80 * s, W - 20 * s, H - 30 * s);
  ExpectRect(Screen(stretched), 10 * s, 20 * s, W - 30 * s, H - 40 * s);
  ExpectRect(Screen(bottomBar), 50 * s, 50 * s, W - 50 * s, 200 * s);
  EXPECT_NEAR(stretched.rect().width, W / s - 40, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, UiRectScreens_,
    ::testing::Values(ScreenCase{1080, 1920, 0.0f, 1.0f}, ScreenCase{720, 1280, 0.0f, 2.0f / 3.0f},
                      ScreenCase{1440, 2560, 0.0f, 4.0f / 3.0f},
                      ScreenCase{1920, 1080, 0.0f, 16.0f / 9.0f},  // landscape, matching width
                      ScreenCase{1920, 1080, 1.0f, 0.5625f},       // landscape, matching height
                      ScreenCase{1200, 1920, 1.0f, 1.0f},
                      ScreenCase{1080, 2400, 0.5f, 1.118034f},  // half way: sqrt(1 x 1.25)
                      ScreenCase{540, 960, 0.3f, 0.5f}));

TEST_F(UiRect_, ExpandAndShrinkKeepTheReferenceAreaInsideOrCoveringTheScreen) {
  scaler.screenMatchMode = ScreenMatchMode::Expand;
  // The width is twice the reference and the height equals it, so the ratios are 2 and 1. Expand
  // takes the smaller and Shrink the larger.
  ui.SetScreenSize(2160, 1920);
  EXPECT_FLOAT_EQ(canvasObject.GetComponent<Canvas>()->scaleFactor(), 1.0f);
  scaler.screenMatchMode = ScreenMatchMode::Shrink;
  EXPECT_FLOAT_EQ(canvasObject.GetComponent<Canvas>()->scaleFactor(), 2.0f);
  // Constant pixel size uses the scaler's own factor, so neither the screen size nor the Shrink
  // mode still set affects the result.
  scaler.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 3.0f;
  EXPECT_FLOAT_EQ(canvasObject.GetComponent<Canvas>()->scaleFactor(), 3.0f);
}

TEST_F(UiRect_, PivotAndAnchoredPositionPlaceTheElement) {
  struct Case {
    glm::vec2 pivot;
    glm::vec2 position;
    float x0, y0;  // expected lower-left corner on screen
  };
  // The pivot is the point of the element that lands on the position. For a 100 x 50 element with
  // a centre pivot at (100, 200), the lower left corner is (100 - 50, 200 - 25) = (50, 175). The
  // last case reaches off screen and is not clamped.
  const Case cases[] = {
      {{0, 0}, {100, 200}, 100, 200},
      {{0.5f, 0.5f}, {100, 200}, 50, 175},
      {{1, 1}, {100, 200}, 0, 150},
      {{1, 0.5f}, {-10, 0}, -110, -25},
  };
  for (const auto& c : cases) {
    RectTransform& rt = Element(canvasObject, {0, 0}, {0, 0}, c.pivot, c.position, {100, 50});
    ExpectRect(Screen(rt), c.x0, c.y0, c.x0 + 100, c.y0 + 50);
    EXPECT_EQ(rt.anchoredPosition(), c.position);
  }
}

TEST_F(UiRect_, AChildStretchesWithItsParent) {
  // Centred on (540, 960), the middle of the default screen. The fill is 20 smaller each way, 380
  // x 280, which gives the half sizes 190 and 140 below.
  RectTransform& panel =
      Element(canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
  RectTransform& fill =
      Element(panel.GetGameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
  RectTransform& left =
      Element(panel.GetGameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {5, 0}, {50, 50});
  ExpectRect(Screen(fill), 540 - 190, 960 - 140, 540 + 190, 960 + 140);

  panel.SetSizeDelta({600, 300});
  // The children follow at once, before any layout pass.
  ExpectRect(Screen(fill), 540 - 290, 960 - 140, 540 + 290, 960 + 140);
  // Anchored to the middle of the panel's left edge, which moved to 540 - 300 = 240 when the panel
  // widened. The element keeps its 5 unit gap and its width of 50.
  ExpectRect(Screen(left), 540 - 300 + 5, 960 - 25, 540 - 300 + 55, 960 + 25);
  EXPECT_FLOAT_EQ(fill.rect().width, 580.0f);
}

TEST_F(UiRect_, MovingTheTransformDirectlyMovesTheAnchoredPosition) {
  RectTransform& rt = Element(canvasObject, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 50});
  Transform& t = rt.GetTransform();
  t.SetLocalPosition(t.localPosition() + glm::vec3(30, -10, 0));  // what a move tween does
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(130, 90));

  // The move survives a layout pass and a change of screen.
  ui.UpdateLayout();
  // Both sides double, so the scale becomes 2. The anchored position stays in canvas units while
  // the screen rectangle doubles: x runs from 130 * 2 = 260 to 180 * 2 = 360.
  ui.SetScreenSize(2160, 3840);
  EXPECT_EQ(rt.anchoredPosition(), glm::vec2(130, 90));
  ExpectRect(Screen(rt), 260, 180, 360, 280);

  // World positions are screen pixels on a screen-space canvas.
  t.SetPosition({1000, 1000, 0});
  // The pixel position 1000 divided by the scale 2 gives 500 units. Anchor and pivot are both at
  // the lower left, so nothing else is added.
  EXPECT_NEAR(rt.anchoredPosition().x, 500.0f, kTolerance);
  EXPECT_NEAR(rt.anchoredPosition().y, 500.0f, kTolerance);
}

TEST_F(UiRect_, ReparentingKeepsTheElementWhereItIsOnScreen) {
  RectTransform& a = Element(canvasObject, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 400});
  RectTransform& b = Element(canvasObject, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {300, 300});
  RectTransform& item = Element(a.GetGameObject(), {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20});
  const Rect before = Screen(item);
  // The two parents sit in opposite corners, so the same anchored position would put the item
  // elsewhere. It has to be worked out again against the new parent for the screen rectangle to
  // stay at (110, 110) to (130, 130).
  item.GetGameObject().SetParent(&b.GetGameObject());
  ui.UpdateLayout();
  ExpectRect(Screen(item), before.xMin(), before.yMin(), before.xMax(), before.yMax());
}

TEST_F(UiRect_, SetSizeWithCurrentAnchorsAndInsetFromParentEdge) {
  RectTransform& panel = Element(canvasObject, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {500, 400});
  RectTransform& rt =
      Element(panel.GetGameObject(), {0.1f, 0}, {0.9f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // The anchors span 0.8 of the 500 wide panel, which is 400, so a width of 250 needs a size delta
  // of 250 - 400 = -150.
  rt.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 250);
  EXPECT_FLOAT_EQ(rt.rect().width, 250.0f);
  EXPECT_FLOAT_EQ(rt.sizeDelta().x, -150.0f);

  // The panel is 400 high, so an inset of 30 from the top puts the upper edge at 370 and the lower
  // at 310. The horizontal placement is untouched: 250 wide around x 250.
  rt.SetInsetAndSizeFromParentEdge(RectEdge::Top, 30, 60);
  ExpectRect(Screen(rt), 125, 310, 375, 370);
  rt.SetInsetAndSizeFromParentEdge(RectEdge::Left, 0, 100);
  ExpectRect(Screen(rt), 0, 310, 100, 370);
}

TEST_F(UiRect_, CornersAndScreenPointsFollowScaleAndRotation) {
  RectTransform& rt =
      Element(canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
  std::array<glm::vec3, 4> corners;
  rt.GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 440, kTolerance);  // lower left, then clockwise
  EXPECT_NEAR(corners[1].y, 970, kTolerance);
  EXPECT_NEAR(corners[2].x, 640, kTolerance);
  EXPECT_NEAR(corners[3].y, 950, kTolerance);
  EXPECT_TRUE(RectangleContainsScreenPoint(rt, {630, 960}));
  EXPECT_FALSE(RectangleContainsScreenPoint(rt, {540, 1000}));

  // Turned a quarter about z: now tall and thin.
  rt.GetTransform().SetLocalEulerAngles({0, 0, 90});
  EXPECT_FALSE(RectangleContainsScreenPoint(rt, {630, 960}));
  EXPECT_TRUE(RectangleContainsScreenPoint(rt, {540, 1050}));
  rt.GetWorldCorners(corners);
  // The lower left corner was (-100, -10) from the centre, and a quarter turn counter-clockwise
  // takes it to (10, -100). The corner order follows the element, not the screen.
  EXPECT_NEAR(corners[0].x, 550, kTolerance);
  EXPECT_NEAR(corners[0].y, 860, kTolerance);

  rt.GetTransform().SetLocalEulerAngles({0, 0, 0});
  rt.GetTransform().SetLocalScale({0.5f, 2.0f, 1.0f});
  ExpectRect(Screen(rt), 490, 940, 590, 980);
  glm::vec2 local;
  // The local point is measured from the pivot before scaling: (50, 20) pixels from the centre
  // divided by the scale (0.5, 2) gives (100, 10).
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(rt, {590, 980}, local));
  EXPECT_NEAR(local.x, 100, kTolerance);
  EXPECT_NEAR(local.y, 10, kTolerance);
}

TEST_F(UiRect_, WorldSpaceCanvasesLiveInTheWorldAndTakeNoScreenPoints) {
  GameObject& enemy = world.CreateObject("Enemy");
  enemy.GetTransform().SetPosition({10, 0, 5});
  GameObject& bar = enemy.CreateChild("HealthBar");
  bar.SetActive(false);  // set up before it wakes, as a template would
  bar.GetTransform().SetLocalPosition({0, 2, 0});
  bar.GetTransform().SetLocalScale(glm::vec3(0.01f));
  auto& rt = bar.AddComponent<RectTransform>();
  rt.SetSizeDelta({200, 20});
  // The render mode is set while the object is inactive, so the canvas wakes as a world-space one
  // and the Transform set above keeps its place.
  bar.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
  bar.SetActive(true);
  ui.UpdateLayout();

  // Its place is its Transform's, which the canvas leaves alone.
  EXPECT_EQ(bar.GetTransform().position(), glm::vec3(10, 2, 5));
  std::array<glm::vec3, 4> corners;
  rt.GetWorldCorners(corners);
  // At a scale of 0.01 the 200 x 20 element is 2 x 0.2 world units, centred on (10, 2). It spans x
  // 9 to 11 and its top is at 2.1.
  EXPECT_NEAR(corners[0].x, 9.0f, kTolerance);
  EXPECT_NEAR(corners[2].x, 11.0f, kTolerance);
  EXPECT_NEAR(corners[2].y, 2.1f, kTolerance);
  // The point equals the element's centre in world units, yet it is refused because screen points
  // do not apply to this canvas.
  EXPECT_FALSE(RectangleContainsScreenPoint(rt, {10, 2}));
}

TEST_F(UiRect_, TheSafeAreaIsTheWholeScreenUntilSet) {
  ui.SetScreenSize(1080, 2400);
  EXPECT_EQ(ui.safeArea(), (Rect{0, 0, 1080, 2400}));
  ui.SetSafeArea({0, 90, 1080, 2250});
  EXPECT_EQ(ui.safeArea(), (Rect{0, 90, 1080, 2250}));
  // A new screen size drops the safe area set before, so the area has to be set again after each
  // size change.
  ui.SetScreenSize(720, 1280);
  EXPECT_EQ(ui.safeArea(), (Rect{0, 0, 720, 1280}));
}

}  // namespace
}  // namespace engine
