/*
 * Checks what images and labels show: the filled part of an image, the characters, colours and
 * lines of a text, and the opacity that groups hand down. The fixture puts one graphic at a time
 * on a canvas through Add. Image tests compare the area of the filled outline with single points
 * asked for through IsFilledAt, so the two answers have to agree. Text tests change a label and
 * read its characters or measurements straight away, while inherited opacity is read after
 * UpdateLayout has passed it down the tree.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "support/UiCanvas.h"

namespace engine {
namespace {

class UiGraphic_ : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  UiService& ui = world.Service<UiService>();
  GameObject& canvas = MakeCanvas();

  // The namespace is needed: a plain MakeCanvas here would find this member itself, which takes no
  // world.
  GameObject& MakeCanvas() { return testing_support::MakeCanvas(world); }

  // The element goes under the canvas unless a parent is given. Its own space is centred, so a
  // size of {100, 40} spans x -50 to 50 and y -20 to 20.
  template <typename T>
  T& Add(glm::vec2 size, GameObject* parent = nullptr) {
    GameObject& o = (parent ? *parent : canvas).CreateChild("Element");
    o.AddComponent<RectTransform>().SetSizeDelta(size);
    return o.AddComponent<T>();
  }

  // Sums the cross products of neighbouring corners, which gives twice the signed area; the
  // absolute value makes the winding irrelevant. A 100 by 40 rectangle around the origin adds 2000
  // for each of its four sides, 8000 in all, so the area is 4000.
  static float Area(const Image& image) {
    std::array<glm::vec2, 8> points;
    // The outline is written into the array and its length returned. With 0 points the loop is
    // skipped, so the % n below cannot divide by zero.
    const int n = image.FilledOutline(points);
    float twice = 0.0f;
    for (int i = 0; i < n; ++i) {
      const glm::vec2 a = points[static_cast<size_t>(i)];
      const glm::vec2 b = points[static_cast<size_t>((i + 1) % n)];
      twice += a.x * b.y - b.x * a.y;
    }
    return std::abs(twice) * 0.5f;
  }
};

// ---- images -------------------------------------------------------------------

TEST_F(UiGraphic_, FillAmountIsClampedWhereverItComesFrom) {
  Image& img = Add<Image>({100, 100});
  img.SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(img.fillAmount(), 1.0f);
  img.SetFillAmount(-0.2f);
  EXPECT_FLOAT_EQ(img.fillAmount(), 0.0f);
  img.SetFillAmount(0.4f);
  EXPECT_FLOAT_EQ(img.fillAmount(), 0.4f);
}

TEST_F(UiGraphic_, LinearFillsShowThePartFromTheirOrigin) {
  Image& img = Add<Image>({100, 40});  // own space: x -50..50, y -20..20
  img.type = ImageType::Filled;
  img.SetFillAmount(0.25f);
  // One point on either side of the fill edge. A quarter of the width is 25, so the edge is at x
  // -25 or 25 and the probes are 5 away; a quarter of the height is 10, with probes 2 away from y
  // -10 or 10.
  struct Case {
    FillMethod method;
    int origin;
    glm::vec2 shown;
    glm::vec2 hidden;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, {-30, 0}, {-20, 0}},  // from the left: x up to -25
      {FillMethod::Horizontal, 1, {30, 0}, {20, 0}},    // from the right
      {FillMethod::Vertical, 0, {0, -12}, {0, -8}},     // from the bottom: y up to -10
      {FillMethod::Vertical, 1, {0, 12}, {0, 8}},       // from the top
  };
  for (const auto& c : cases) {
    img.fillMethod = c.method;
    img.fillOrigin = c.origin;
    EXPECT_TRUE(img.IsFilledAt(c.shown)) << static_cast<int>(c.method) << "/" << c.origin;
    EXPECT_FALSE(img.IsFilledAt(c.hidden)) << static_cast<int>(c.method) << "/" << c.origin;
    EXPECT_NEAR(Area(img), 100 * 40 * 0.25f, 0.01f);
  }
  // An empty fill has no outline at all, rather than one with zero area.
  img.SetFillAmount(0.0f);
  std::array<glm::vec2, 8> points;
  EXPECT_EQ(img.FilledOutline(points), 0);
  EXPECT_FALSE(img.IsFilledAt({-49, 0}));
}

TEST_F(UiGraphic_, AFullTurnSweepsFromItsOriginInTheChosenDirection) {
  Image& img = Add<Image>({100, 100});
  img.type = ImageType::Filled;
  img.fillMethod = FillMethod::Radial360;
  img.fillOrigin = 0;  // bottom
  img.SetFillAmount(0.25f);

  // Clockwise from the bottom reaches the left side first.
  EXPECT_TRUE(img.IsFilledAt({-30, -30}));
  EXPECT_FALSE(img.IsFilledAt({30, -30}));
  EXPECT_FALSE(img.IsFilledAt({-30, 30}));
  img.fillClockwise = false;
  EXPECT_TRUE(img.IsFilledAt({30, -30}));
  EXPECT_FALSE(img.IsFilledAt({-30, -30}));

  img.fillClockwise = true;
  img.fillOrigin = 2;  // top: clockwise goes right first
  EXPECT_TRUE(img.IsFilledAt({30, 30}));
  EXPECT_FALSE(img.IsFilledAt({-30, 30}));

  // Each eighth of a square is a triangle from the centre to a corner.
  img.fillOrigin = 0;
  // The amounts are eighths because there the area grows evenly: each triangle is 50 * 50 / 2 =
  // 1250. In between it does not; a sixteenth would cover about 518, not 625, since the sweep goes
  // by angle.
  for (float amount : {0.125f, 0.25f, 0.375f, 0.5f, 0.875f}) {
    img.SetFillAmount(amount);
    EXPECT_NEAR(Area(img), 10000 * amount, 0.5f) << amount;
  }
  img.SetFillAmount(1.0f);
  EXPECT_NEAR(Area(img), 10000, 0.01f);
}

TEST_F(UiGraphic_, QuarterAndHalfTurnsSweepAboutACornerAndAnEdge) {
  Image& img = Add<Image>({100, 100});
  img.type = ImageType::Filled;
  img.SetFillAmount(0.5f);

  img.fillMethod = FillMethod::Radial90;
  img.fillOrigin = 0;  // lower-left corner, clockwise from the left edge
  // Half of a quarter turn is 45 degrees, so the edge is the diagonal from the lower-left corner:
  // points above it show, points below it do not, and the area is half the square.
  EXPECT_TRUE(img.IsFilledAt({-45, 40}));
  EXPECT_FALSE(img.IsFilledAt({40, -45}));
  EXPECT_NEAR(Area(img), 5000, 0.5f);

  img.fillMethod = FillMethod::Radial180;
  img.fillOrigin = 0;  // middle of the bottom, clockwise from the left
  // Half of a half turn is 90 degrees, so the edge is the upright line x = 0 and the left half
  // shows.
  EXPECT_TRUE(img.IsFilledAt({-40, -10}));
  EXPECT_TRUE(img.IsFilledAt({-10, 40}));
  EXPECT_FALSE(img.IsFilledAt({10, 40}));
  EXPECT_NEAR(Area(img), 5000, 0.5f);
}

TEST_F(UiGraphic_, UnfilledImagesShowTheirWholeRectangle) {
  Image& img = Add<Image>({80, 60});
  // The type is not Filled, so the amount has no effect and the area stays 80 * 60.
  img.SetFillAmount(0.1f);
  EXPECT_NEAR(Area(img), 4800, 0.01f);
  EXPECT_TRUE(img.IsFilledAt({39, 29}));
  EXPECT_FALSE(img.IsFilledAt({41, 0}));
}

// ---- rich text -----------------------------------------------------------------

Color32 Vertex(const Text& label, int index) {
  // One vertex stands for the whole character; the nesting test below checks that the others have
  // the same colour.
  return label.characters()[static_cast<size_t>(index)].vertexColors[0];
}

// What is left once tags are taken out, including spaces and characters that are not drawn.
std::u32string Shown(const Text& label) {
  std::u32string s;
  for (const auto& c : label.characters()) s += c.unicode;
  return s;
}

TEST_F(UiGraphic_, ColourTagsColourTheirCharactersAndNest) {
  Text& label = Add<Text>({800, 100});
  // A closing tag brings back the colour outside it: c is red again after the green b, and d has
  // the label's white. The last two digits of #0000FF80 are the alpha, 128.
  label.SetText("<color=red>a<color=#00FF00>b</color>c</color>d<color=#0000FF80>e</color>");
  ASSERT_EQ(label.characterCount(), 5);
  EXPECT_EQ(Shown(label), U"abcde");
  EXPECT_EQ(Vertex(label, 0), Color32(255, 0, 0, 255));
  EXPECT_EQ(Vertex(label, 1), Color32(0, 255, 0, 255));
  EXPECT_EQ(Vertex(label, 2), Color32(255, 0, 0, 255));
  EXPECT_EQ(Vertex(label, 3), Color32(255, 255, 255, 255));
  EXPECT_EQ(Vertex(label, 4), Color32(0, 0, 255, 128));
  for (const auto& c : label.characters())
    for (const auto& v : c.vertexColors) EXPECT_EQ(v, c.vertexColors[0]);
}

TEST_F(UiGraphic_, FadingTheLabelFadesColouredWordsToo) {
  Text& label = Add<Text>({800, 100});
  label.SetText("x<color=#FF000080>y</color>");
  // The tag replaces the label's colour but its alpha is multiplied: x gets half of 255, rounded
  // to 128, and y half of its own 128, which is 64.
  label.SetColor({1, 1, 1, 0.5f});
  EXPECT_EQ(Vertex(label, 0), Color32(255, 255, 255, 128));
  EXPECT_EQ(Vertex(label, 1), Color32(255, 0, 0, 64));
  label.SetAlpha(0.0f);
  EXPECT_EQ(Vertex(label, 1).w, 0);
}

TEST_F(UiGraphic_, BoldTagsNestAndTagNamesIgnoreCase) {
  Text& label = Add<Text>({800, 100});
  // Nesting is counted: the depth is 1 at a, 2 at b, 1 at c and 0 at d, so the first closing tag
  // does not end the bold. Quotes round a colour name are accepted, and its case does not matter.
  label.SetText("<b>a<B>b</b>c</B>d<COLOR=\"Yellow\">e</Color>");
  ASSERT_EQ(Shown(label), U"abcde");
  const auto chars = label.characters();
  EXPECT_TRUE(chars[0].bold);
  EXPECT_TRUE(chars[1].bold);
  EXPECT_TRUE(chars[2].bold);
  EXPECT_FALSE(chars[3].bold);
  EXPECT_EQ(Vertex(label, 4), Color32(255, 255, 0, 255));
}

TEST_F(UiGraphic_, WhatIsNotATagShowsAsText) {
  Text& label = Add<Text>({2000, 100});
  struct Case {
    const char* text;
    const char32_t* shown;
  };
  // A tag that is not understood stays in the text character by character, so a typing error is
  // seen rather than swallowed.
  const Case cases[] = {
      {"<foo>a", U"<foo>a"},  // unknown tag
      {"<color=#GG0000>x</color>",
       U"<color=#GG0000>x"},                    // bad colour; the closing tag closes nothing
      {"<color=#12345>x", U"<color=#12345>x"},  // wrong length
      {"<color=pink>x", U"<color=pink>x"},      // unknown name
      {"a < b", U"a < b"},                      // no closing '>'
      {"a <b<b>c</b>", U"a <bc"},               // the first '<' has another '<' before its '>'
      {"</b></color>x", U"x"},                  // closing tags with nothing open are dropped
      {"<color=#F00>r</color><color=#0F08>g</color>", U"rg"},
  };
  for (const auto& c : cases) {
    label.SetText(c.text);
    EXPECT_EQ(Shown(label), std::u32string(c.shown)) << c.text;
  }
  label.SetText("<color=#0F08>g</color>");
  // In the short form each digit is doubled, so the final 8 becomes hex 88, which is 136.
  EXPECT_EQ(Vertex(label, 0), Color32(0, 255, 0, 136));
}

TEST_F(UiGraphic_, WithoutRichTextEveryCharacterShows) {
  Text& label = Add<Text>({800, 100});
  label.SetRichText(false);
  label.SetText("<b>x</b>");
  EXPECT_EQ(label.characterCount(), 8);
  // The characters are worked out again from the text that was set, so the tags disappear without
  // a new SetText.
  label.SetRichText(true);
  EXPECT_EQ(label.characterCount(), 1);
}

TEST_F(UiGraphic_, TextIsDecodedFromUtf8) {
  Text& label = Add<Text>({800, 100});
  // Two bytes make the first character and three the second. FF cannot start a character, so it
  // becomes U+FFFD and decoding goes on with the next byte.
  label.SetText("\xC3\xA9\xE2\x9C\x93 \xFF!");
  EXPECT_EQ(Shown(label), U"\u00E9\u2713 \uFFFD!");
  // The third byte is absent, and each of the two left over gives a replacement character of its
  // own.
  label.SetText("\xE2\x9C");  // cut short
  EXPECT_EQ(Shown(label), U"\uFFFD\uFFFD");
}

TEST_F(UiGraphic_, MaxVisibleCharactersLimitsWhatIsDrawn) {
  Text& label = Add<Text>({800, 100});
  label.SetText("<color=red>ab</color> c");
  EXPECT_EQ(label.characterCount(), 4);
  EXPECT_EQ(label.visibleCharacterCount(), 3);  // the space is not drawn
  label.SetMaxVisibleCharacters(2);
  EXPECT_EQ(label.visibleCharacterCount(), 2);
  EXPECT_FALSE(label.characters()[3].isVisible);
  // The limit counts the space too: a, b and the space use it up, so c stays hidden and two
  // characters are drawn.
  label.SetMaxVisibleCharacters(3);
  EXPECT_EQ(label.visibleCharacterCount(), 2);
  label.SetMaxVisibleCharacters(0);
  EXPECT_EQ(label.visibleCharacterCount(), 0);
  // A new text keeps the limit.
  label.SetMaxVisibleCharacters(1);
  label.SetText("xyz");
  EXPECT_EQ(label.visibleCharacterCount(), 1);
}

TEST_F(UiGraphic_, VertexEffectsLastUntilTheTextOrColourChanges) {
  Text& label = Add<Text>({800, 100});
  label.SetText("abc");
  // Brings the characters up to date first, so that a rebuild still due does not overwrite the
  // colours written below.
  label.ForceMeshUpdate();
  for (auto& c : label.MutableCharacters())
    for (auto& v : c.vertexColors) v.w = 0;
  // A new size and a layout pass may move the characters but must leave the edited colours alone;
  // a forced rebuild then restores them.
  label.rectTransform()->SetSizeDelta({600, 100});
  ui.UpdateLayout();
  EXPECT_EQ(Vertex(label, 1).w, 0);
  label.ForceMeshUpdate();
  EXPECT_EQ(Vertex(label, 1).w, 255);

  // A renderer that keeps meshes sees every change.
  const auto before = label.meshVersion();
  // Reports edits made straight to the vertices, which change neither the text nor the colour.
  label.UpdateVertexData();
  EXPECT_NE(label.meshVersion(), before);
  const auto afterEffect = label.meshVersion();
  label.SetText("abd");
  EXPECT_NE(label.meshVersion(), afterEffect);
  const auto afterText = label.meshVersion();
  EXPECT_EQ(label.meshVersion(), afterText) << "nothing changed";
}

// ---- measurement -----------------------------------------------------------------

TEST_F(UiGraphic_, TextIsMeasuredWithAFixedAdvanceAndLineHeight) {
  Text& label = Add<Text>({50, 100});
  label.SetFontSize(20);  // advance 11, line height 24
  label.SetText("abcd");
  EXPECT_FLOAT_EQ(label.preferredWidth(), 44.0f);
  EXPECT_FLOAT_EQ(label.preferredHeight(), 24.0f);
  EXPECT_EQ(label.lineCount(), 1);

  // At 11 a character "aaa" is 33 wide and fits in 50, so the break falls at the space and b,
  // character 4, starts line two. The preferred width is that of the unbroken text, 7 * 11.
  label.SetText("aaa bbb");  // "aaa b" would be 55 wide
  ASSERT_EQ(label.lineCount(), 2);
  EXPECT_FLOAT_EQ(label.lines()[0].width, 33.0f);  // the space hangs past the end
  EXPECT_EQ(label.lines()[1].firstCharacter, 4);
  EXPECT_FLOAT_EQ(label.preferredHeight(), 48.0f);
  EXPECT_FLOAT_EQ(label.preferredWidth(), 77.0f);

  // Four characters take 44 of the 50 and a fifth would need 55, so ten split into 4, 4 and 2.
  label.SetText("aaaaaaaaaa");  // no space to break at: 4 a line
  EXPECT_EQ(label.lineCount(), 3);
  EXPECT_EQ(label.lines()[2].characterCount, 2);

  label.SetText("a\nb");
  EXPECT_EQ(label.lineCount(), 2);

  label.SetEnableWordWrapping(false);
  label.SetText("aaa bbb");
  EXPECT_EQ(label.lineCount(), 1);
}

TEST_F(UiGraphic_, OverflowIsMoreTextThanTheRectangleHolds) {
  Text& label = Add<Text>({50, 30});
  label.SetFontSize(20);
  label.SetText("abcd");
  EXPECT_FALSE(label.isTextOverflowing());
  label.SetText("aaa bbb");  // two lines: 48 high
  EXPECT_TRUE(label.isTextOverflowing());
  // At 100 wide the 77 units fit on one line again, 24 high in a rectangle of 30.
  label.rectTransform()->SetSizeDelta({100, 30});
  EXPECT_FALSE(label.isTextOverflowing());
  label.SetEnableWordWrapping(false);
  label.SetText("aaaaaaaaaaaa");  // 132 wide on one line
  EXPECT_TRUE(label.isTextOverflowing());
}

TEST_F(UiGraphic_, AlignmentPlacesTheLinesInTheRectangle) {
  Text& label = Add<Text>({100, 100});  // own space -50..50
  label.SetFontSize(20);
  label.SetText("ab");
  struct Case {
    TextAnchor alignment;
    float left;  // first character
    float top;
  };
  // The text is 22 wide and 24 high. Centred, it starts at -11 with its top at 12; at the lower
  // right it starts at 50 - 22 = 28 with its top at -50 + 24 = -26.
  const Case cases[] = {
      {TextAnchor::UpperLeft, -50, 50},
      {TextAnchor::MiddleCenter, -11, 12},
      {TextAnchor::LowerRight, 28, -26},
  };
  for (const auto& c : cases) {
    label.SetAlignment(c.alignment);
    const TextCharacter& first = label.characters()[0];
    EXPECT_NEAR(first.bottomLeft.x, c.left, 1e-3f) << static_cast<int>(c.alignment);
    EXPECT_NEAR(first.topRight.y, c.top, 1e-3f) << static_cast<int>(c.alignment);
    EXPECT_NEAR(first.topRight.x - first.bottomLeft.x, 11.0f, 1e-3f);
  }
}

// ---- opacity groups -----------------------------------------------------------------

TEST_F(UiGraphic_, OpacityGroupsMultiplyDownTheTree) {
  GameObject& outer = canvas.CreateChild("Outer");
  outer.AddComponent<RectTransform>();
  auto& outerGroup = outer.AddComponent<CanvasGroup>();
  outerGroup.alpha = 0.5f;
  GameObject& inner = outer.CreateChild("Inner");
  inner.AddComponent<RectTransform>();
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.alpha = 0.5f;
  Image& deep = Add<Image>({10, 10}, &inner);
  Image& shallow = Add<Image>({10, 10}, &outer);
  ui.UpdateLayout();
  EXPECT_FLOAT_EQ(deep.inheritedAlpha(), 0.25f);
  EXPECT_FLOAT_EQ(shallow.inheritedAlpha(), 0.5f);
  EXPECT_FLOAT_EQ(GroupAlpha(deep.GetGameObject()), 0.25f);

  // The outer 0.5 no longer counts, which leaves the inner 0.5 by itself.
  innerGroup.ignoreParentGroups = true;
  ui.UpdateLayout();
  EXPECT_FLOAT_EQ(deep.inheritedAlpha(), 0.5f);

  // A disabled group loses its alpha and its ignoreParentGroups alike. The result is 0.5 again,
  // now from the outer group, which the next step proves: raising that one moves deep to 1.
  innerGroup.SetEnabled(false);
  ui.UpdateLayout();
  EXPECT_FLOAT_EQ(deep.inheritedAlpha(), 0.5f);
  outerGroup.alpha = 2.0f;  // out of range counts as 1
  ui.UpdateLayout();
  EXPECT_FLOAT_EQ(deep.inheritedAlpha(), 1.0f);

  // The draw list carries the same figures, in drawing order.
  const auto list = ui.drawList();
  ASSERT_EQ(list.size(), 2u);
  // Outer's children are drawn in order, and Inner, which holds deep, was made before shallow.
  EXPECT_EQ(list[0].graphic, &deep);
  EXPECT_EQ(list[1].graphic, &shallow);
}

}  // namespace
}  // namespace engine
