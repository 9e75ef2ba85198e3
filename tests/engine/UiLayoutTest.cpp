/*
 * Checks the rectangles that layout groups, grids and size fitters give to their children and to
 * themselves. Tests build a group with MakeGroup, add children with Child and state their wishes
 * through the LayoutElement from Asks. A layout pass, run by ui.UpdateLayout() or within
 * world.Frame(), then turns those wishes into sizes and positions, so results are read after it.
 * Screen y grows upwards, so the first row of a column has the highest values.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "support/UiCanvas.h"

namespace engine {
namespace {

// Groups sit at the lower-left corner of a reference-sized screen, so
// screen positions read as canvas units.
class UiLayout_ : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  UiService& ui = world.Service<UiService>();
  GameObject& canvas = MakeCanvas();

  GameObject& MakeCanvas() { return testing_support::MakeCanvas(world); }

  // Anchors and pivot at the lower-left corner put the group at the corner of its parent, so a
  // group on the canvas spans (0, 0) to its size.
  template <typename Group>
  Group& MakeGroup(glm::vec2 size, GameObject* parent = nullptr) {
    GameObject& o = (parent ? *parent : canvas).CreateChild("Group");
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta(size);
    return o.AddComponent<Group>();
  }

  // The size given here lasts just where the group does not set it; a controlled width or height
  // is overwritten by the layout pass.
  static RectTransform& Child(Component& group, glm::vec2 size = {100, 100}) {
    GameObject& o = group.GetGameObject().CreateChild("Child");
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetSizeDelta(size);
    return rt;
  }

  static LayoutElement& Asks(RectTransform& rt) {
    return rt.GetGameObject().AddComponent<LayoutElement>();
  }

  static void ExpectAt(const RectTransform& rt, float x0, float y0, float x1, float y1) {
    const Rect r = GetScreenRect(rt);
    EXPECT_NEAR(r.xMin(), x0, 1e-3f);
    EXPECT_NEAR(r.yMin(), y0, 1e-3f);
    EXPECT_NEAR(r.xMax(), x1, 1e-3f);
    EXPECT_NEAR(r.yMax(), y1, 1e-3f);
  }
};

TEST_F(UiLayout_, AColumnStacksItsChildrenFromTheTopWithPaddingAndSpacing) {
  auto& column = MakeGroup<VerticalLayoutGroup>({300, 500});
  // The order is left, right, top, bottom: 300 - 10 - 20 leaves the width of 270, and the first
  // child starts 30 below the top, at y 470.
  column.padding = {10, 20, 30, 40};
  column.spacing = 5;
  column.childForceExpandHeight = false;
  RectTransform* children[3];
  const float heights[3] = {50, 60, 70};
  for (int i = 0; i < 3; ++i) {
    children[i] = &Child(column);
    Asks(*children[i]).preferredHeight = heights[i];
  }
  ui.UpdateLayout();
  // Heights from the top: 30..80, 85..145, 150..220 of 500; widths fill
  // the 270 inside the padding.
  ExpectAt(*children[0], 10, 420, 280, 470);
  // Each top is the bottom of the child before it less the spacing: 420 - 5 = 415, then 355 - 5 =
  // 350.
  ExpectAt(*children[1], 10, 355, 280, 415);
  ExpectAt(*children[2], 10, 280, 280, 350);
}

TEST_F(UiLayout_, AlignmentPlacesTheBlockAndChildrenItDoesNotSize) {
  auto& column = MakeGroup<VerticalLayoutGroup>({300, 500});
  column.padding = {10, 20, 30, 40};
  column.childForceExpandHeight = false;
  // Widths now stay as the children have them, while heights still follow the 50 they ask for.
  column.childControlWidth = false;
  column.childAlignment = TextAnchor::LowerCenter;
  RectTransform& a = Child(column, {100, 100});
  Asks(a).preferredHeight = 50;
  RectTransform& b = Child(column, {60, 100});
  Asks(b).preferredHeight = 50;
  ui.UpdateLayout();
  // The 100 units of rows sit at the bottom, above the 40 of padding; each
  // keeps its width, centred in the 270 inside the padding.
  ExpectAt(a, 95, 90, 195, 140);
  // Left edges come from centring: 10 + (270 - 100) / 2 = 95 for a, and 10 + (270 - 60) / 2 = 115
  // for b.
  ExpectAt(b, 115, 40, 175, 90);
}

TEST_F(UiLayout_, ARowSharesItsWidthWhenItsChildrenExpand) {
  auto& row = MakeGroup<HorizontalLayoutGroup>({330, 80});
  row.spacing = 15;
  RectTransform& a = Child(row);
  RectTransform& b = Child(row);
  RectTransform& c = Child(row);
  ui.UpdateLayout();
  // Two gaps of 15 leave 300 of the 330, so each child gets 100. The height is filled as well, to
  // 80.
  ExpectAt(a, 0, 0, 100, 80);
  ExpectAt(b, 115, 0, 215, 80);
  ExpectAt(c, 230, 0, 330, 80);
}

TEST_F(UiLayout_, FlexibleSizesShareWhatIsLeftAndMinimumsGiveWayLast) {
  auto& row = MakeGroup<HorizontalLayoutGroup>({300, 50});
  row.childForceExpandWidth = false;
  RectTransform& one = Child(row);
  RectTransform& two = Child(row);
  // The weights split the 300 as 1 to 2, giving 100 and 200.
  Asks(one).flexibleWidth = 1;
  Asks(two).flexibleWidth = 2;
  ui.UpdateLayout();
  EXPECT_NEAR(one.rect().width, 100.0f, 1e-3f);
  EXPECT_NEAR(two.rect().width, 200.0f, 1e-3f);

  // Too little room for what they prefer: between minimum and preferred.
  auto& tight = MakeGroup<HorizontalLayoutGroup>({250, 50});
  tight.childForceExpandWidth = false;
  for (int i = 0; i < 2; ++i) {
    LayoutElement& e = Asks(Child(tight));
    // Together the two need at least 100 and would like 400. The 250 at hand is halfway between,
    // so each gets 50 plus half of the 150 it could still grow: 125.
    e.minWidth = 50;
    e.preferredWidth = 200;
  }
  ui.UpdateLayout();
  const GameObject& t = tight.GetGameObject();
  EXPECT_NEAR(RectTransform::Of(*t.GetChild(0))->rect().width, 125.0f, 1e-3f);
  EXPECT_NEAR(RectTransform::Of(*t.GetChild(1))->rect().width, 125.0f, 1e-3f);
}

TEST_F(UiLayout_, AGridFillsRowsOfCellsFromItsStartCorner) {
  auto& grid = MakeGroup<GridLayoutGroup>({350, 500});
  grid.padding = {5, 5, 5, 5};
  grid.spacing = {10, 10};
  grid.cellSize = {100, 100};
  RectTransform* cells[5];
  // The 30 by 30 has no effect, since a grid gives each child its cell size.
  for (auto*& c : cells) c = &Child(grid, {30, 30});
  ui.UpdateLayout();
  // Three 100-unit columns fit in 350 with their spacing.
  ExpectAt(*cells[0], 5, 395, 105, 495);
  ExpectAt(*cells[2], 225, 395, 325, 495);
  ExpectAt(*cells[3], 5, 285, 105, 385);
  ExpectAt(*cells[4], 115, 285, 215, 385);

  grid.startCorner = GridCorner::UpperRight;
  // Mirrors the order within the block without moving it: the block still spans x 5 to 325, so
  // cell 0 takes the third column and cell 3 is under it.
  ui.UpdateLayout();
  ExpectAt(*cells[0], 225, 395, 325, 495);
  ExpectAt(*cells[3], 225, 285, 325, 385);

  grid.startCorner = GridCorner::UpperLeft;
  grid.constraint = GridConstraint::FixedColumnCount;
  // Two columns even though three would fit, so cell 2 starts the second row and cell 4 the third.
  grid.constraintCount = 2;
  ui.UpdateLayout();
  ExpectAt(*cells[2], 5, 285, 105, 385);
  ExpectAt(*cells[4], 5, 175, 105, 275);

  grid.constraint = GridConstraint::Flexible;
  grid.startAxis = GridAxis::Vertical;
  ui.UpdateLayout();
  // Columns first: four rows fit in 500.
  ExpectAt(*cells[1], 5, 285, 105, 385);
  // Inside the padding 490 are left: four cells with gaps take 430 and a fifth would need 540, so
  // cell 4 opens the second column.
  ExpectAt(*cells[4], 115, 395, 215, 495);
}

TEST_F(UiLayout_, AFitterSizesContentToWhatItsGroupNeeds) {
  auto& list = MakeGroup<VerticalLayoutGroup>({300, 10});
  list.padding = {0, 0, 10, 10};
  list.spacing = 5;
  list.childForceExpandHeight = false;
  auto& fitter = list.GetGameObject().AddComponent<ContentSizeFitter>();
  fitter.verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) Asks(Child(list)).preferredHeight = 100;
  ui.UpdateLayout();
  // Three rows of 100, two gaps of 5 and 10 of padding at top and bottom make 330; the starting
  // height of 10 is replaced.
  EXPECT_NEAR(RectTransform::Of(list.GetGameObject())->rect().height, 330.0f, 1e-3f);

  // One more row next frame.
  Asks(Child(list)).preferredHeight = 100;
  // No UpdateLayout here: the frame has to lay out the new row by itself, adding 100 and one more
  // gap.
  world.Frame();
  EXPECT_NEAR(RectTransform::Of(list.GetGameObject())->rect().height, 435.0f, 1e-3f);

  auto& grid = MakeGroup<GridLayoutGroup>({350, 10});
  grid.spacing = {10, 10};
  grid.GetGameObject().AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  for (int i = 0; i < 5; ++i) Child(grid);
  ui.UpdateLayout();
  // Five cells in rows of three need two rows of 100 and one gap of 10.
  EXPECT_NEAR(RectTransform::Of(grid.GetGameObject())->rect().height, 210.0f, 1e-3f);
}

TEST_F(UiLayout_, IgnoredAndInactiveChildrenAreLeftOut) {
  auto& row = MakeGroup<HorizontalLayoutGroup>({300, 50});
  RectTransform& a = Child(row);
  RectTransform& loose = Child(row, {40, 40});
  // Takes the child out of the layout: it gets no share of the width, and its own position and
  // size are left untouched.
  Asks(loose).ignoreLayout = true;
  loose.SetAnchoredPosition({7, 7});
  RectTransform& hidden = Child(row);
  hidden.GetGameObject().SetActive(false);
  RectTransform& b = Child(row);
  ui.UpdateLayout();
  // Only a and b are counted, so each gets half of 300 with no gap where the other two stand
  // between them.
  ExpectAt(a, 0, 0, 150, 50);
  ExpectAt(b, 150, 0, 300, 50);
  EXPECT_EQ(loose.anchoredPosition(), glm::vec2(7, 7));
  EXPECT_EQ(loose.sizeDelta(), glm::vec2(40, 40));
}

TEST_F(UiLayout_, LabelsAndImagesAskForTheirNaturalSize) {
  auto& row = MakeGroup<HorizontalLayoutGroup>({1000, 100});
  row.childForceExpandWidth = false;
  RectTransform& labelRect = Child(row);
  Text& label = labelRect.GetGameObject().AddComponent<Text>();
  label.SetFontSize(20);
  label.SetText("<b>1234</b>");  // 4 characters of 11
  RectTransform& iconRect = Child(row);
  Image& icon = iconRect.GetGameObject().AddComponent<Image>();
  auto sprite = std::make_shared<Sprite>();
  sprite->name = "Icon";
  sprite->atlas = "Test";
  sprite->size = {64, 32};
  icon.SetSprite(sprite);
  ui.UpdateLayout();
  EXPECT_NEAR(labelRect.rect().width, 44.0f, 1e-3f);
  EXPECT_NEAR(iconRect.rect().width, 64.0f, 1e-3f);
  // The icon follows the label at x 44 and keeps the sprite's width of 64, but its height is
  // stretched from 32 to the row's 100.
  ExpectAt(iconRect, 44, 0, 108, 100);

  // A label that fits its text, wrapping at its width.
  GameObject& note = canvas.CreateChild("Note");
  auto& noteRect = note.AddComponent<RectTransform>();
  noteRect.SetSizeDelta({50, 10});
  Text& noteText = note.AddComponent<Text>();
  noteText.SetFontSize(20);
  noteText.SetText("aaa bbb");
  note.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  ui.UpdateLayout();
  // The width stays at 50, so the text breaks into two lines of 24, and the fitter sets the height
  // to match.
  EXPECT_NEAR(noteRect.rect().height, 48.0f, 1e-3f);
  EXPECT_FALSE(noteText.isTextOverflowing());
}

TEST_F(UiLayout_, NestedGroupsPassTheirNeedsUp) {
  auto& list = MakeGroup<VerticalLayoutGroup>({400, 1000});
  list.childForceExpandHeight = false;
  list.spacing = 10;
  RectTransform* rows[2];
  for (int i = 0; i < 2; ++i) {
    GameObject& row = list.GetGameObject().CreateChild("Row");
    rows[i] = &row.AddComponent<RectTransform>();
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.childForceExpandHeight = false;
    // A row asks for the height of its tallest child: 40 against 30 in the first row, 60 against
    // 30 in the second. The column then places them 10 apart from the top.
    Asks(Child(h)).preferredHeight = 40.0f + 20.0f * static_cast<float>(i);
    Asks(Child(h)).preferredHeight = 30;
  }
  ui.UpdateLayout();
  ExpectAt(*rows[0], 0, 960, 400, 1000);
  ExpectAt(*rows[1], 0, 890, 400, 950);
}

}  // namespace
}  // namespace engine
