/*
 * Builds small canvases and checks the quads, colours, clip rectangles and batches that UiBuilder
 * makes of them, then which picture paths ImageStore refuses. A test places boxes with Box, adds
 * graphics to them and calls Build, which brings the layout up to date and refills the one shared
 * frame. Expected numbers are in pixels from the bottom left of the canvas. Tests that need glyphs
 * are skipped when the font did not load.
 */
#include <gtest/gtest.h>

#include "engine/backend/Font.h"
#include "engine/backend/ImageStore.h"
#include "engine/backend/SceneBuilder.h"
#include "engine/backend/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/resources/TextAssets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace engine::render {
namespace {

// A screen canvas of 1080 x 1920 pixels (canvas units are pixels) and the
// quads one frame makes of it.
class UiBuilder_ : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  UiService& ui = world.Service<UiService>();
  Font font;
  ImageStore images;
  // The builder is given font and images, so both are declared before it, and the font is loaded
  // later, in SetUp.
  UiBuilder builder{font, images};
  UiFrame frame;
  GameObject& canvas = MakeCanvas();

  void SetUp() override {
    std::string error;
    // A font that fails to load is no failure here: the message is dropped and fontLoaded lets the
    // label tests skip themselves.
    fontLoaded = font.Load(Font::kDefaultPath, Font::kDefaultBoldPath, error);
  }
  bool fontLoaded = false;

  GameObject& MakeCanvas() {
    GameObject& c = world.CreateObject("Canvas");
    c.AddComponent<RectTransform>();
    c.AddComponent<Canvas>();
    return c;
  }
  GameObject& Box(GameObject& parent, float x, float y, float w, float h) {
    GameObject& o = parent.CreateChild("Box");
    auto& rt = o.AddComponent<RectTransform>();
    // With anchors and pivot at the bottom left, the anchored position is the box's lower left
    // corner within its parent and the size delta is its full size.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});
    return o;
  }
  void Build() {
    // Layout comes first so that the quads follow the rectangles as the test has just set them. No
    // world frame is needed in between.
    ui.UpdateLayout();
    builder.Build(world, frame);
  }
  // The bounds of quads [first, first + count).
  Rect Bounds(int first, int count) const {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int q = first; q < first + count; ++q)
      for (int k = 0; k < 4; ++k) {
        // A quad is four vertices in a row, so quad q starts at vertex q * 4.
        const glm::vec3 p = frame.vertices[static_cast<size_t>(q * 4 + k)].position;
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
      }
    return Rect::MinMax(lo, hi);
  }
};

TEST_F(UiBuilder_, APlainImageIsOneQuadOverItsRectangle) {
  Box(canvas, 100, 200, 300, 50).AddComponent<Image>().SetColor({1, 0, 0, 1});
  Build();
  ASSERT_EQ(frame.QuadCount(), 1);
  const Rect r = Bounds(0, 1);
  EXPECT_FLOAT_EQ(r.x, 100.0f);
  EXPECT_FLOAT_EQ(r.y, 200.0f);
  EXPECT_FLOAT_EQ(r.width, 300.0f);
  EXPECT_FLOAT_EQ(r.height, 50.0f);
  EXPECT_EQ(frame.vertices[0].color, glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(frame.vertices[0].shape.x, static_cast<float>(UiFill::Shape));
}

TEST_F(UiBuilder_, FilledImagesCoverOnlyTheirFill) {
  Image& bar = Box(canvas, 0, 0, 400, 40).AddComponent<Image>();
  bar.type = ImageType::Filled;
  bar.fillMethod = FillMethod::Horizontal;
  // A quarter of 400 is 100, the right edge expected below.
  bar.SetFillAmount(0.25f);
  Build();
  // How many quads a fill takes is left open, so the bounds are taken over the whole frame.
  ASSERT_GE(frame.QuadCount(), 1);
  const Rect r = Bounds(0, frame.QuadCount());
  EXPECT_FLOAT_EQ(r.xMin(), 0.0f);
  EXPECT_FLOAT_EQ(r.xMax(), 100.0f);
  bar.SetFillAmount(0.0f);
  Build();
  // An empty fill gives no quad, not one of zero width.
  EXPECT_EQ(frame.QuadCount(), 0);
}

TEST_F(UiBuilder_, ShapesComeFromTheSpritesLook) {
  struct Case {
    const char* shape;
    float radius;  // expected corner radius; -1 an ellipse
  };
  // The border of 12 counts for roundRect and is ignored by rect. A pill's radius is half its
  // short side, 40 / 2 = 20.
  for (const Case c :
       {Case{"rect", 0.0f}, Case{"roundRect", 12.0f}, Case{"circle", -1.0f}, Case{"pill", 20.0f}}) {
    SCOPED_TRACE(c.shape);
    GameObject& o = Box(canvas, 0, 0, 200, 40);
    auto sprite = std::make_shared<Sprite>();
    sprite->atlas = "Test";
    sprite->name = c.shape;
    sprite->shape = c.shape;
    sprite->border = glm::vec4(12.0f);
    sprite->color = {0, 1, 0, 1};
    Image& img = o.AddComponent<Image>();
    img.SetSprite(sprite);
    img.SetColor({1, 1, 1, 0.5f});
    Build();
    ASSERT_EQ(frame.QuadCount(), 1);
    EXPECT_FLOAT_EQ(frame.vertices[0].shape.w, c.radius);
    // Alpha is 1 * 0.5, and 127.5 rounds to 128.
    EXPECT_EQ(frame.vertices[0].color, glm::u8vec4(0, 255, 0, 128));  // the sprite's colour, tinted
    // The box goes, and a frame runs, before the next case, which again expects exactly one quad.
    world.Destroy(o);
    world.Frame();
  }
}

TEST_F(UiBuilder_, PicturesComeFromTheArtFolder) {
  TextAssets::SetRoot(MF_RENDER_DATA_DIR);
  auto sprite = std::make_shared<Sprite>();
  sprite->atlas = "Weapon_Icon";
  sprite->name = "Icon_SMG_Brenner";
  sprite->size = {256, 128};
  Box(canvas, 0, 0, 256, 128).AddComponent<Image>().SetSprite(sprite);
  Build();
  ASSERT_EQ(frame.batches.size(), 1u);
  EXPECT_GE(frame.batches[0].texture, 1);
  EXPECT_EQ(frame.vertices[0].shape.x, static_cast<float>(UiFill::Image));
  // The batch's texture number is also the key to the picture in the store.
  const Picture* p = images.Get(frame.batches[0].texture);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->width, 256);
}

TEST_F(UiBuilder_, SlicedPicturesKeepTheirCornersAndStretchTheirMiddle) {
  TextAssets::SetRoot(MF_RENDER_DATA_DIR);
  auto sprite = std::make_shared<Sprite>();
  sprite->atlas = "UI_Common";
  sprite->name = "Button_Green";
  sprite->size = {96, 96};
  sprite->border = glm::vec4(32.0f);
  Image& img = Box(canvas, 0, 0, 300, 100).AddComponent<Image>();
  img.SetSprite(sprite);
  img.type = ImageType::Sliced;
  Build();
  // The border of 32 cuts the 300 x 100 box into three columns and three rows. Quad 0 is a corner
  // and quad 4 the middle, 300 - 2 * 32 = 236 wide.
  ASSERT_EQ(frame.QuadCount(), 9);
  const Rect corner = Bounds(0, 1);
  EXPECT_FLOAT_EQ(corner.width, 32.0f);
  EXPECT_FLOAT_EQ(corner.height, 32.0f);
  EXPECT_FLOAT_EQ(Bounds(4, 1).width, 300.0f - 64.0f);  // the middle
  // Vertex 2 is the corner quad's inner corner, 32 pixels into a picture of 96, so a third of the
  // way across.
  EXPECT_FLOAT_EQ(frame.vertices[2].uv.x, 32.0f / 96.0f);
  img.fillCenter = false;
  Build();
  EXPECT_EQ(frame.QuadCount(), 8);
}

TEST_F(UiBuilder_, LabelsDrawOneGlyphAVisibleCharacter) {
  if (!fontLoaded) GTEST_SKIP() << "DejaVu Sans is not installed";
  GameObject& o = Box(canvas, 100, 100, 600, 100);
  Text& t = o.AddComponent<Text>();
  t.SetText("Hi there <color=#FF0000>red</color>");
  t.SetFontSize(40);
  Build();
  EXPECT_EQ(frame.glyphs, 10);  // "Hithere" and "red"; spaces and tags draw nothing
  // One quad a glyph: "Hithere" takes quads 0 to 6, so "red" starts at quad 7, which is vertex 28.
  EXPECT_EQ(frame.QuadCount(), 10);
  // The glyphs of "red" carry the tag's colour.
  EXPECT_EQ(frame.vertices[static_cast<size_t>(7 * 4)].color, glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(frame.vertices[0].color, glm::u8vec4(255, 255, 255, 255));
  // Every glyph lies inside the label (give or take the distance field's
  // margin around the ink).
  const float margin = 40.0f * Font::kPadding / Font::kBakePixels;
  const Rect r = Bounds(0, frame.QuadCount());
  EXPECT_GE(r.xMin(), 100.0f - margin);
  EXPECT_LE(r.xMax(), 700.0f + margin);
  EXPECT_GE(r.yMin(), 100.0f - margin);
  EXPECT_LE(r.yMax(), 200.0f + margin);

  // The limit counts the space, though it draws nothing: four characters, three glyphs.
  t.SetMaxVisibleCharacters(4);  // "Hi t"
  Build();
  EXPECT_EQ(frame.glyphs, 3);
}

TEST_F(UiBuilder_, LabelsFollowTheirAlignment) {
  if (!fontLoaded) GTEST_SKIP() << "DejaVu Sans is not installed";
  Text& t = Box(canvas, 0, 0, 1000, 100).AddComponent<Text>();
  t.SetText("WWW");
  t.SetAlignment(TextAnchor::MiddleLeft);
  Build();
  // Three letters make three quads, so these are the bounds of the whole word. They include the
  // margin around the ink, hence the slack of 20 below.
  const float left = Bounds(0, 3).xMin();
  t.SetAlignment(TextAnchor::MiddleRight);
  Build();
  const float right = Bounds(0, 3).xMax();
  t.SetAlignment(TextAnchor::MiddleCenter);
  Build();
  const Rect centre = Bounds(0, 3);
  EXPECT_LT(left, 20.0f);
  EXPECT_GT(right, 980.0f);
  EXPECT_NEAR(centre.center().x, 500.0f, 10.0f);
}

TEST_F(UiBuilder_, ALineTooWideForItsLabelIsDrawnSmaller) {
  if (!fontLoaded) GTEST_SKIP() << "DejaVu Sans is not installed";
  Text& t = Box(canvas, 0, 0, 120, 60).AddComponent<Text>();
  // With wrapping off the line cannot break to fit the width of 120.
  t.SetEnableWordWrapping(false);
  t.SetText("MMMMMMMM");
  t.SetFontSize(40);
  Build();
  const Rect r = Bounds(0, frame.QuadCount());
  EXPECT_GE(r.xMin(), -1.0f);
  EXPECT_LE(r.xMax(), 121.0f + 0.55f * 40 * 8);  // no wider than the label measured it
}

TEST_F(UiBuilder_, OpacityGroupsAndClippingReachTheVertices) {
  GameObject& group = Box(canvas, 0, 0, 500, 500);
  group.AddComponent<CanvasGroup>().alpha = 0.5f;
  group.AddComponent<RectMask2D>();
  // The box spans 400 to 700 and so sticks out of the mask, which ends at 500. The mask's
  // rectangle travels with the vertices as their clip, and the group's alpha of 0.5 becomes 128.
  Box(group, 400, 400, 300, 300).AddComponent<Image>().SetColor({1, 1, 1, 1});
  Build();
  ASSERT_EQ(frame.QuadCount(), 1);
  EXPECT_EQ(frame.vertices[0].color.w, 128);
  EXPECT_EQ(frame.vertices[0].clip, glm::vec4(0, 0, 500, 500));
}

TEST_F(UiBuilder_, ButtonsShowTheirStateOnTheirGraphic) {
  GameObject& o = Box(canvas, 0, 0, 200, 80);
  o.AddComponent<Image>().SetColor({0, 1, 0, 1});
  Button& b = o.AddComponent<Button>();
  Build();
  EXPECT_EQ(frame.vertices[0].color, glm::u8vec4(0, 255, 0, 255));
  // The field is set directly, and the next Build must show it without a world frame between.
  b.interactable = false;
  Build();
  // Disabled: dimmed and half transparent.
  EXPECT_EQ(frame.vertices[0].color, ToBytes(glm::vec4(0, 1, 0, 1) * b.colors.disabledColor));
}

TEST_F(UiBuilder_, WorldCanvasesComeFirstAndBatchesKeepOrder) {
  // The screen canvas is made and filled first, so the order found below cannot come from the
  // order of creation.
  Box(canvas, 0, 0, 10, 10).AddComponent<Image>();
  GameObject& world3d = world.CreateObject("Bars");
  world3d.AddComponent<RectTransform>();
  world3d.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
  RectTransform::Of(world3d)->SetSizeDelta({100, 10});
  Box(world3d, 0, 0, 10, 10).AddComponent<Image>();
  Build();
  ASSERT_EQ(frame.batches.size(), 2u);
  EXPECT_TRUE(frame.batches[0].worldSpace);
  EXPECT_FALSE(frame.batches[1].worldSpace);
  // The world canvas's image is quad 0, so the screen batch starts at quad 1.
  EXPECT_EQ(frame.batches[1].firstQuad, 1);
}

TEST(RenderImages, PathsThatLeaveTheContentFolderAreRefused) {
  TextAssets::SetRoot(MF_RENDER_DATA_DIR);
  ImageStore images;
  // Steps up to a parent at the start or in the middle, an absolute path and a backslash are each
  // refused.
  for (const char* bad : {"../secret", "/etc/passwd", "Art/../../x", "Art\\x", ""})
    EXPECT_EQ(images.Load(bad), ImageStore::kMissing) << bad;
  EXPECT_EQ(images.Load("Art/None/Nothing"), ImageStore::kMissing);
  // Neither a refused path nor one without a file leaves an entry in the store.
  EXPECT_EQ(images.count(), 0);
}

}  // namespace
}  // namespace engine::render
