/*
 * Draws scenes into one hidden window, reads the pixels back and compares them with the colours
 * the scenes were built from. Each test fills its own world, attached to the window in SetUp, and
 * calls Draw, which runs frames and captures the last one into image; At and AtWorld then sample
 * that picture. Colours are compared with a tolerance or against each other, since light and
 * blending shift them. The remaining tests cover screenshots, RunWindow, its arguments and what
 * happens without a display.
 */
#include <gtest/gtest.h>

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "DemoScenes.h"
#include "engine/backend/Window.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/TextAssets.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

// How far a pixel may stray from a colour, per channel out of 255.
constexpr int kTolerance = 24;

// Alpha is not compared. Adding 0.5 rounds the wanted colour to the nearest step, so 0.5 becomes
// 128.
bool Near(glm::u8vec4 pixel, const glm::vec4& color, int tolerance = kTolerance) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(static_cast<int>(pixel[c]) - static_cast<int>(color[c] * 255.0f + 0.5f)) >
        tolerance)
      return false;
  return true;
}

// The weights add up to 1, so the result runs from 0 for black to 1 for white.
float Brightness(glm::u8vec4 p) {
  return (0.3f * p.x + 0.59f * p.y + 0.11f * p.z) / 255.0f;
}

std::string Describe(glm::u8vec4 p) {
  return std::to_string(p.x) + "," + std::to_string(p.y) + "," + std::to_string(p.z);
}

// Pixels brighter than `level` in a screen rectangle.
int BrightPixels(const PixelImage& image, const Rect& r, float level) {
  // Edges are cut to whole pixels and the upper ones left out, so a rectangle from 10 to 20 covers
  // pixels 10 to 19.
  int n = 0;
  for (int y = static_cast<int>(r.yMin()); y < static_cast<int>(r.yMax()); ++y)
    for (int x = static_cast<int>(r.xMin()); x < static_cast<int>(r.xMax()); ++x)
      if (Brightness(image.Pixel(x, y)) > level) ++n;
  return n;
}

// One hidden window for the whole suite, as the game has one: each test
// attaches its own world to it. Without a display every test is skipped.
class RenderWindow_ : public ::testing::Test {
 protected:
  static inline std::unique_ptr<Window> window;
  // Kept beside the window so that each skipped test can say why it did not open.
  static inline std::string openError;

  static void SetUpTestSuite() {
    RegisterRenderComponents();
    WindowOptions options;
    options.hidden = true;
    // No waiting for the screen's refresh: world time comes from the virtual clock, a sixtieth of
    // a second a frame.
    options.vsync = false;
    options.sound = false;
    window = Window::Open(options, openError);
  }
  static void TearDownTestSuite() { window.reset(); }

  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  PixelImage image;

  void SetUp() override {
    if (!window) GTEST_SKIP() << openError;
    world.Service<ContentFolder>().SetRoot(demo::DataRoot());
    window->Attach(world);
  }
  void TearDown() override {
    // The window outlives the test's world and must let go of it here, while the world still
    // exists. GoogleTest calls TearDown after a skipped SetUp too, so the window may be null.
    if (window) window->Detach();
  }
  // A camera at the origin looking along +Z.
  void AddMainCamera() {
    GameObject& cam = world.CreateObject("Main Camera");
    // AtWorld projects through Camera::Main, so a test that uses both counts on this being the
    // camera found there.
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
  }
  // A box drawn in its colour as it is, whatever the light.
  MeshRenderer& AddUnlitBox(const char* name, const glm::vec3& at, const glm::vec3& size,
                            const glm::vec4& color) {
    auto& m =
        *demo::Shape(world, name, ShapeKind::Box, at, size, color).GetComponent<MeshRenderer>();
    m.unlit = true;
    return m;
  }
  void Draw(int frames) {
    for (int i = 0; i < frames; ++i) {
      window->PumpEvents();
      world.Frame();
    }
    // A failed ASSERT leaves Draw but not the test that called it. The capture replaces the
    // previous picture, so pixels needed later must be copied out first.
    ASSERT_TRUE(window->Capture(image));
    ASSERT_EQ(image.width, window->drawableWidth());
  }
  glm::u8vec4 At(glm::vec2 screen) const {
    return image.Pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  }
  glm::u8vec4 AtWorld(const glm::vec3& p) const {
    // Camera::Main takes a World that is not const, hence the cast. Depth is dropped: for a point
    // hidden behind something, the colour is that of what hides it.
    const glm::vec3 s = Camera::Main(const_cast<World&>(world))->WorldToScreenPoint(p);
    return At({s.x, s.y});
  }
};

TEST_F(RenderWindow_, DrawsLitShapesUnderTheSky) {
  const demo::ShapesDemo d = demo::BuildShapes(world);
  Draw(5);
  const glm::u8vec4 crate = AtWorld(d.redBox);
  EXPECT_GT(crate.x, 110) << Describe(crate);
  // The light changes how bright the red is, so the test asks for far more red than green, not for
  // an exact colour.
  EXPECT_GT(crate.x, 2 * crate.y) << Describe(crate);
  const glm::u8vec4 ball = AtWorld(d.blueSphere);
  EXPECT_GT(ball.z, ball.x + 40) << Describe(ball);
  // The ground in the sun is brighter than in the crate's shadow.
  const glm::u8vec4 sunny = AtWorld(d.ground);
  const glm::u8vec4 shade = AtWorld(d.shadowed);
  // A quarter brighter at least, so that a slight difference in shading does not pass for a
  // shadow.
  EXPECT_GT(Brightness(sunny), Brightness(shade) * 1.25f)
      << Describe(sunny) << " against " << Describe(shade);
  // The top of the picture is sky, blue above grey.
  const glm::u8vec4 sky = image.Pixel(image.width / 2, image.height - 2);
  EXPECT_GT(sky.z, sky.x) << Describe(sky);
  EXPECT_GT(window->renderer().Stats().shapes, 10);
  EXPECT_GT(window->renderer().Stats().particles, 0);
  EXPECT_GT(window->renderer().Stats().lineQuads, 0);
}

TEST_F(RenderWindow_, APostProcessVolumeDarkensTheCornersByItsWeight) {
  // A camera under a still sky: nothing moves between the frames compared.
  AddMainCamera();
  Draw(2);
  // Copies, as the next Draw overwrites image.
  const glm::u8vec4 corner = image.Pixel(2, 2);
  const glm::u8vec4 centre = image.Pixel(image.width / 2, image.height / 2);
  const auto same = [](glm::u8vec4 a, glm::u8vec4 b) {
    return std::abs(a.x - b.x) <= 2 && std::abs(a.y - b.y) <= 2 && std::abs(a.z - b.z) <= 2;
  };
  auto& volume = world.CreateObject("Death").AddComponent<PostProcessVolume>();
  volume.vignetteIntensity = 1.0f;
  // Full intensity with no weight must change nothing, which shows that the weight scales the
  // whole effect.
  volume.weight = 0.0f;
  Draw(1);
  EXPECT_TRUE(same(image.Pixel(2, 2), corner)) << "no weight, no effect";
  volume.weight = 1.0f;
  Draw(1);
  EXPECT_LT(Brightness(image.Pixel(2, 2)), Brightness(corner) * 0.1f)
      << Describe(image.Pixel(2, 2)) << " against " << Describe(corner);
  EXPECT_TRUE(same(image.Pixel(image.width / 2, image.height / 2), centre))
      << "the middle of the picture stays clear";
  volume.weight = 0.5f;
  Draw(1);
  const float half = Brightness(image.Pixel(2, 2));
  // Half the weight should leave about half the brightness. The band from 0.3 to 0.7 rules out a
  // volume that is merely on or off.
  EXPECT_GT(half, Brightness(corner) * 0.3f);
  EXPECT_LT(half, Brightness(corner) * 0.7f);
}

TEST_F(RenderWindow_, ASeeThroughShapeBlendsOverWhatIsBehindItAndVanishesAtZero) {
  AddMainCamera();
  // The wall's near face is at 8 - 0.25 = 7.75 and the decal's at 4.95, so the decal is in front
  // and both cover the middle of the picture.
  AddUnlitBox("Wall", {0.0f, 0.0f, 8.0f}, {6.0f, 6.0f, 0.5f}, {0.0f, 0.0f, 1.0f, 1.0f});
  MeshRenderer& decal =
      AddUnlitBox("Decal", {0.0f, 0.0f, 5.0f}, {2.0f, 2.0f, 0.1f}, {1.0f, 0.0f, 0.0f, 1.0f});
  const auto centre = [&] { return image.Pixel(image.width / 2, image.height / 2); };
  struct Case {
    float alpha;
    glm::u8vec4 seen;
  };
  // At alpha 0.5, half of red's 255 and half of the wall's blue give 128 each. At 0 the wall shows
  // as if the decal were not there.
  for (const Case c : {Case{1.0f, {255, 0, 0, 255}}, Case{0.5f, {128, 0, 128, 255}},
                       Case{0.0f, {0, 0, 255, 255}}}) {
    decal.color = {1.0f, 0.0f, 0.0f, c.alpha};
    Draw(1);
    const glm::u8vec4 p = centre();
    EXPECT_NEAR(p.x, c.seen.x, 4) << c.alpha << ": " << Describe(p);
    EXPECT_NEAR(p.z, c.seen.z, 4) << c.alpha << ": " << Describe(p);
  }
}

// A picture on a shape (a tank's track) rolls by its offset and repeats:
// sliding it part of the way changes the face, a whole picture width brings
// back the same face, and without a picture the face is its plain colour.
TEST_F(RenderWindow_, AShapesPictureSlidesByItsOffsetAndRepeats) {
  AddMainCamera();
  MeshRenderer& shape =
      AddUnlitBox("Track", {0.0f, 0.0f, 6.0f}, {4.0f, 4.0f, 0.2f}, glm::vec4(1.0f));
  shape.texture = "Art/Weapon_Icon/Icon_Rocket";
  // The picture repeats twice across the face. The offset is counted in pictures, so 1.0 is a
  // whole one.
  shape.textureScale = {2.0f, 1.0f};
  // The face towards the camera, sampled on a grid inside its edges.
  const auto face = [&] {
    // The grid runs from -1.8 to 1.5 on a face that reaches from -2 to 2. The face lies at z = 6 -
    // 0.1 = 5.9, and the points are projected from just in front of it.
    std::vector<glm::u8vec4> seen;
    for (int j = 0; j < 12; ++j)
      for (int i = 0; i < 12; ++i)
        seen.push_back(AtWorld({-1.8f + 0.3f * i, -1.8f + 0.3f * j, 5.85f}));
    return seen;
  };
  // Counts the points where at least one channel differs by more than 12. The break keeps a point
  // from counting twice.
  const auto differing = [](const std::vector<glm::u8vec4>& a, const std::vector<glm::u8vec4>& b) {
    int n = 0;
    for (size_t k = 0; k < a.size(); ++k)
      for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(a[k][c]) - static_cast<int>(b[k][c])) > 12) {
          ++n;
          break;
        }
    return n;
  };
  Draw(1);
  const std::vector<glm::u8vec4> still = face();
  shape.textureOffset = {0.5f, 0.25f};
  Draw(1);
  const std::vector<glm::u8vec4> rolled = face();
  shape.textureOffset = {1.0f, 0.0f};
  Draw(1);
  const std::vector<glm::u8vec4> roundOnce = face();
  shape.texture.clear();
  Draw(1);
  const std::vector<glm::u8vec4> plain = face();

  // 12 x 12 = 144 points, so more than 18 must differ for the picture to count as shown or moved.
  const int points = static_cast<int>(still.size());
  EXPECT_GT(differing(still, plain), points / 8) << "the picture shows on the face";
  EXPECT_GT(differing(still, rolled), points / 8) << "an offset slides the picture";
  EXPECT_LE(differing(still, roundOnce), 2) << "a whole picture width is the same face";
  // Without a picture each sampled point must be the shape's own white.
  EXPECT_EQ(differing(plain, std::vector<glm::u8vec4>(plain.size(), {255, 255, 255, 255})), 0);
}

TEST_F(RenderWindow_, DrawsTheLoadingBarAndItsPercentage) {
  const demo::LoadingScreen s = demo::BuildLoadingScreen(world, 0.57f);
  Draw(2);
  const float y = s.bar.center().y;
  // At 0.3 and 0.8 of the width the samples lie well to either side of the progress of 0.57.
  const glm::u8vec4 filled = At({s.bar.xMin() + s.bar.width * 0.3f, y});
  const glm::u8vec4 empty = At({s.bar.xMin() + s.bar.width * 0.8f, y});
  EXPECT_TRUE(Near(filled, demo::kBarFill)) << Describe(filled);
  EXPECT_TRUE(Near(empty, demo::kBarBack)) << Describe(empty);
  // Just short of the fill's end is filled, just past it is not.
  const float end = s.bar.xMin() + s.bar.width * 0.14f * s.bar.height / s.bar.width +
                    (s.bar.width - 0.28f * s.bar.height) * s.progress;
  // The fill runs between insets of 0.14 of the bar's height at both ends. A bar 400 x 40 would
  // end at 5.6 + (400 - 11.2) * 0.57 = 227.2 from its left edge.
  EXPECT_TRUE(Near(At({end - 4, y}), demo::kBarFill));
  EXPECT_TRUE(Near(At({end + 4, y}), demo::kBarBack));
  // "57%" is light writing on the dark field: some of its box is lit, not all.
  const int lit = BrightPixels(image, s.label, 0.6f);
  const int all = static_cast<int>(s.label.width * s.label.height);
  // Between a fortieth and half of the box: below that the writing is missing, above it the box is
  // more a light patch than letters.
  EXPECT_GT(lit, all / 40);
  EXPECT_LT(lit, all / 2);
  EXPECT_GT(window->renderer().Stats().glyphs, 20);
}

TEST_F(RenderWindow_, DrawsAPanelWithTextBarsAndButtons) {
  const demo::PanelDemo p = demo::BuildPanel(world);
  Draw(2);
  // The button's face beside its label.
  const glm::u8vec4 face = At({p.playButton.xMin() + 12, p.playButton.center().y});
  EXPECT_TRUE(Near(face, demo::kButtonGreen)) << Describe(face);
  EXPECT_GT(BrightPixels(image, p.playLabel, 0.9f), 50);  // "PLAY" in white
  EXPECT_GT(BrightPixels(image, p.title, 0.6f), 200);     // "ARMORY"
  const float y = p.healthBar.center().y;
  // The samples at 0.3 and 0.9 of the width need the health shown to end somewhere between them.
  const glm::u8vec4 health = At({p.healthBar.xMin() + p.healthBar.width * 0.3f, y});
  EXPECT_TRUE(Near(health, demo::kRed)) << Describe(health);
  EXPECT_TRUE(Near(At({p.healthBar.xMin() + p.healthBar.width * 0.9f, y}), demo::kBarBack));
  // The last row reaches below the scroll view's window but is cut there.
  ASSERT_LT(p.clippedRow.yMin(), p.clipView.yMin());
  // Two points in the same column, 6 pixels above and below the window's lower edge.
  const glm::u8vec4 inside = At({p.clippedRow.xMin() + 8, p.clipView.yMin() + 6});
  const glm::u8vec4 below = At({p.clippedRow.xMin() + 8, p.clipView.yMin() - 6});
  EXPECT_FALSE(Near(below, glm::vec4(glm::vec3(inside) / 255.0f, 1.0f), 4))
      << Describe(inside) << " then " << Describe(below);
  // Below the edge the panel itself must show. The row differs from it by more than the narrow
  // tolerance of 4 used above.
  EXPECT_TRUE(Near(below, demo::kPanel)) << Describe(below);
}

TEST_F(RenderWindow_, ScreenshotsAreThePixelsDrawn) {
  demo::BuildLoadingScreen(world, 0.3f);
  Draw(1);
  testing_support::TempFolder folder;
  // The test does not make the "shots" folder, so saving has to.
  const auto file = folder.path() / "shots" / "frame.png";
  std::string error;
  ASSERT_TRUE(window->SaveScreenshot(file, error)) << error;
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels fixes the layout whatever the file holds: pixel x of a row starts at
  // byte x * 4.
  stbi_uc* png = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, image.width);
  EXPECT_EQ(h, image.height);
  // Row 0 of the file is the top of the screen.
  const glm::u8vec4 top = image.Pixel(w / 2, h - 1);
  // The file's rows run from the top and the image's from the bottom, so row 0 matches h - 1. The
  // file's alpha is not compared: 255 stands in its place.
  EXPECT_EQ(glm::u8vec4(png[(w / 2) * 4], png[(w / 2) * 4 + 1], png[(w / 2) * 4 + 2], 255), top);
  stbi_image_free(png);
}

TEST_F(RenderWindow_, RunWindowSavesTheFrameAskedForAndStops) {
  // RunWindow opens a window of its own for this world, so the suite's window lets go of it first.
  window->Detach();
  testing_support::TempFolder folder;
  const std::filesystem::path file = folder.path() / "at.png";
  WindowOptions options;
  options.hidden = true;
  options.sound = false;
  options.vsync = false;
  // The arguments point into the text of file, which must stay alive while they are parsed.
  const std::string_view args[] = {"--screenshot", file.c_str(), "--at", "0.25"};
  std::string error;
  ASSERT_TRUE(ParseWindowArguments(args, options, error)) << error;
  int frames = 0;
  world.AddHook(FramePhase::Input, [&] { ++frames; });
  demo::BuildShapes(world);
  // Nothing else tells the loop to end: it stops by itself once the picture is saved, and 0 means
  // success.
  EXPECT_EQ(RunWindow(world, options), 0);
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_GE(world.GetTime().unscaledTime, 0.25);
  // A quarter second at 60 frames a second (the last one may fall just short).
  EXPECT_GE(frames, 15);
  EXPECT_LE(frames, 16);
}

TEST(RenderWindowArguments, ReadScreenshotAndTime) {
  struct Case {
    std::vector<std::string_view> args;
    bool ok;
    std::optional<std::string> path;
    double at;
  };
  // Options such as --seed, which are not the window's, are passed over. A missing value, a word
  // for a time and a negative time are errors.
  const Case cases[] = {
      {{}, true, std::nullopt, 0.0},
      {{"--seed", "4", "--screenshot", "a.png"}, true, "a.png", 0.0},
      {{"--screenshot", "b.png", "--at", "2.5"}, true, "b.png", 2.5},
      {{"--at", "1"}, true, std::nullopt, 1.0},
      {{"--screenshot"}, false, std::nullopt, 0.0},
      {{"--at", "soon"}, false, std::nullopt, 0.0},
      {{"--at", "-1"}, false, std::nullopt, 0.0},
      {{"--at"}, false, std::nullopt, 0.0},
  };
  for (const Case& c : cases) {
    WindowOptions o;
    std::string error;
    EXPECT_EQ(ParseWindowArguments(c.args, o, error), c.ok) << error;
    // A refused line must come with a message. The options are not looked at then, so path and at
    // mean nothing in those cases.
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o.screenshotPath.has_value(), c.path.has_value());
    if (c.path) {
      EXPECT_EQ(o.screenshotPath->string(), *c.path);
    }
    EXPECT_DOUBLE_EQ(o.screenshotAt, c.at);
  }
}

// Puts an environment variable aside for a test and back afterwards.
class SetAside {
 public:
  explicit SetAside(const char* name) : name_(name) {
    // The value is copied before unsetenv, because the pointer from getenv need not stay valid
    // after it.
    if (const char* v = std::getenv(name)) value_ = v;
    unsetenv(name);
  }
  ~SetAside() {
    // A variable that was not set before stays unset.
    if (value_) setenv(name_, value_->c_str(), 1);
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

TEST(RenderNoDisplay, TheWindowSaysSoInOneLineAndFails) {
  // Set aside together, as a value in one of them could still lead SDL to a display or a driver.
  // They come back when the test ends, even if an ASSERT leaves it early.
  SetAside display("DISPLAY"), wayland("WAYLAND_DISPLAY"), driver("SDL_VIDEODRIVER");
  std::string error;
  EXPECT_EQ(Window::Open({}, error), nullptr);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
  World world;
  LogCapture log;
  WindowOptions options;
  options.sound = false;
  // 1 reports the failure to the caller, and the single log line below is what the player gets to
  // read.
  EXPECT_EQ(RunWindow(world, options), 1);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("no display"), std::string::npos);
  // The window is opened before the first frame, so the world has not moved on.
  EXPECT_EQ(world.GetTime().frameCount, 0u);
}

}  // namespace
}  // namespace engine
