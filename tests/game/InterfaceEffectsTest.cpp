/*
 * Runs interface effects inside a simulated world and checks what they leave behind: colours,
 * positions, texts, sounds, taps and callbacks. A test builds its objects, sets the effect's
 * fields, steps virtual time with Frame, Frames or RunFor, and then reads the result, so timings
 * are exact and do not depend on the machine. Where an effect takes its settings when it is
 * switched on, its object is kept inactive until they are filled in. The fixture owns the world
 * that most tests share from start to end, while the screen-fitting loops build a new one for each
 * screen size. Derived fixtures add a captioned label for the reveal tests and a player with a
 * swipe helper for the controller test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/TextAssets.h"
#include "engine/services/OutsideServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"
#include "game/core/MessageManager.h"
#include "game/ui/AudioController.h"
#include "game/ui/HudParts.h"
#include "game/ui/VibrationController.h"
#include "game/ui/VxEasyController.h"
#include "game/ui/effects/AutoPlayParticleSystem.h"
#include "game/ui/effects/ButtonClickEffect.h"
#include "game/ui/effects/CallbackWhenClose.h"
#include "game/ui/effects/CanvasFitting.h"
#include "game/ui/effects/CurveMove.h"
#include "game/ui/effects/FPSDisplay.h"
#include "game/ui/effects/ShineEffect.h"
#include "game/ui/effects/TextAnimation.h"
#include "game/ui/effects/VertexRevealAnimation.h"
#include "support/CurrentWorld.h"
#include "support/UiCanvas.h"

namespace game {
namespace {

// A world at 100 frames a second, current on the test's thread.
class InterfaceEffectsTest : public ::testing::Test {
 protected:
  engine::World& W() { return world; }
  engine::UiService& Ui() { return W().Service<engine::UiService>(); }

  // A panel stretched over a canvas of the current screen.
  engine::RectTransform& FullScreenPanel(engine::GameObject& canvas, const char* name) {
    engine::GameObject& o = canvas.CreateChild(name);
    auto& rect = o.AddComponent<engine::RectTransform>();
    // Anchors in opposite corners make the rectangle span its parent, and the zero size delta then
    // adds nothing to that span, so the panel follows whatever size the canvas has.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    return rect;
  }

  // The clip catalogue is the game's own: sounds play by their names there.
  void UseGameContent() { world.Service<engine::ContentFolder>().SetRoot(MF_CONTENT_DIR); }

  // The clock moves 0.01 s a frame, so RunFor(0.1) is ten frames. The world must be declared
  // before the scope below: members are destroyed in reverse order, so the scope ends while its
  // world still exists.
  engine::World world{std::make_unique<engine::VirtualClock>(0.01)};
  engine::World::Scope current{world};
};

// ---- close hook ----------------------------------------------------------------

TEST_F(InterfaceEffectsTest, TheCloseHookRunsEachTimeThePopupGoes) {
  engine::GameObject& popup = W().CreateObject("Popup");
  auto& hook = popup.AddComponent<CallbackWhenClose>();
  int runs = 0;
  hook.SetActionAfterClose([&] { ++runs; });
  popup.SetActive(false);
  EXPECT_EQ(runs, 1);
  popup.SetActive(true);
  popup.SetActive(false);
  EXPECT_EQ(runs, 2) << "closed twice, run twice";
  popup.SetActive(true);
  W().Destroy(popup);
  // The count is read only after a frame has passed, so the test does not depend on whether
  // Destroy acts at once or later in the frame.
  W().Frame();
  EXPECT_EQ(runs, 3) << "destroyed while shown";

  // A panel copied from one whose hook is set starts without an action.
  engine::GameObject& original = W().CreateObject("Template");
  // Adding 100 rather than 1 tells the template's action apart from the popup's: a copy that had
  // kept the action would turn 3 into 103 already when the copy closes.
  original.AddComponent<CallbackWhenClose>().SetActionAfterClose([&] { runs += 100; });
  engine::GameObject& copy = W().Instantiate(original);
  copy.SetActive(false);
  EXPECT_EQ(runs, 3);
  original.SetActive(false);
  EXPECT_EQ(runs, 103);
  original.GetComponent<CallbackWhenClose>()->SetActionAfterClose({});  // `runs` goes first
}

// ---- screen flash ----------------------------------------------------------------

TEST_F(InterfaceEffectsTest, TheFlashRisesToFullAndFadesOut) {
  engine::GameObject& canvas = testing_support::MakeCanvas(W());
  engine::RectTransform& panel = FullScreenPanel(canvas, "Flash");
  auto& image = panel.GetGameObject().AddComponent<engine::Image>();
  image.SetAlpha(0.0f);
  auto& flash = panel.GetGameObject().AddComponent<FadeScreenEffect>();
  flash.image = &image;
  // Rise and fade together last 0.6 s: full at 0.2 s, gone at 0.6 s.
  flash.durationIn = 0.2f;
  flash.durationOut = 0.4f;
  W().Frame();
  flash.Play();
  // Half of the rise has passed; an out-sine curve stands at sin(45°), about 0.71, where a linear
  // one would be at 0.5.
  W().RunFor(0.1);
  EXPECT_GT(image.color().w, 0.5f) << "out-sine: past half way at half time";
  EXPECT_LT(image.color().w, 1.0f);
  float peak = 0.0f;
  // These 20 frames cover 0.1 s to 0.3 s and so pass the top at 0.2 s. The highest value is
  // collected because the alpha is already falling again when the loop ends.
  for (int frame = 0; frame < 20; ++frame) {
    W().Frame();
    peak = std::max(peak, image.color().w);
  }
  EXPECT_FLOAT_EQ(peak, 1.0f);
  EXPECT_LT(image.color().w, 1.0f) << "fading out by 0.3 s";
  // This brings the time to 0.65 s, just past the 0.6 s the whole flash takes.
  W().RunFor(0.35);
  EXPECT_FLOAT_EQ(image.color().w, 0.0f);
}

// ---- button feel -----------------------------------------------------------------

TEST_F(InterfaceEffectsTest, AButtonShrinksWhileHeldAndClicksWithSoundAndTap) {
  UseGameContent();
  W().CreateObject("Audio").AddComponent<AudioController>();
  W().CreateObject("Vibration").AddComponent<VibrationController>();
  engine::GameObject& canvas = testing_support::MakeCanvas(W());
  engine::GameObject& o = canvas.CreateChild("Button");
  auto& rect = o.AddComponent<engine::RectTransform>();
  // With anchors and pivot in the lower left corner, the 200 x 100 button at scale 2 reaches from
  // the canvas corner to (400, 200). The point (150, 100) therefore stays inside it even when it
  // shrinks to 1.9, and the release still counts as a click.
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta({200, 100});
  // A scale other than 1 shows that the effect works from the element's own scale and gives that
  // back on release, instead of setting a fixed 1.
  o.GetTransform().SetLocalScale(glm::vec3(2.0f));
  o.AddComponent<engine::Image>();
  o.AddComponent<engine::Button>();
  auto& effect = o.AddComponent<ButtonClickEffect>();
  effect.btnClickAudio = engine::AudioClip::Named("MissionStart");
  W().Frame();

  engine::Input& input = W().Service<engine::Input>();
  input.Press(0, {150, 100});
  W().Frame();
  EXPECT_EQ(o.GetTransform().localScale(), glm::vec3(1.9f));
  input.Release(0, {150, 100});
  W().Frame();
  EXPECT_EQ(o.GetTransform().localScale(), glm::vec3(2.0f));

  // Kept as a reference to the backend's running list, so the size check at the end of the test
  // also sees the second click's sound.
  const auto& played = W().Service<engine::Audio>().Silent()->Played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].name(), "MissionStart");
  EXPECT_FLOAT_EQ(played[0].volume, 1.0f);
  // The cast to a reference throws if another kind of haptics is installed, which ends the test
  // here instead of reading taps from the wrong object.
  auto& haptics =
      dynamic_cast<engine::RecordingHaptics&>(W().Service<engine::OutsideServices>().GetHaptics());
  ASSERT_EQ(haptics.Taps().size(), 1u);
  EXPECT_EQ(haptics.Taps()[0].strength, engine::HapticStrength::Light);

  // With shrinking and tapping switched off, the second click must leave the scale at 2 and the
  // taps at one, yet still add a second sound: the sound depends on neither switch.
  effect.isPunchScale = false;
  effect.isVibration = false;
  input.Press(0, {150, 100});
  W().Frame();
  EXPECT_EQ(o.GetTransform().localScale(), glm::vec3(2.0f));
  input.Release(0, {150, 100});
  W().Frame();
  EXPECT_EQ(haptics.Taps().size(), 1u);
  EXPECT_EQ(played.size(), 2u);
}

// ---- fitting the screen ------------------------------------------------------------

TEST_F(InterfaceEffectsTest, ATallScreenWithoutNotchKeepsAQuarterOfItsExtraHeightFreeAtEachEnd) {
  struct Case {
    int width, height;
    engine::Rect safe;  // none set when empty
    float bottom, top;  // the panel's edges on screen
  };
  // The extra height is what remains above width x 16 / 9. For 1080 x 2400 that is 2400 - 1920 =
  // 480, and a quarter of it, 120, stays free at each end, giving edges at 120 and 2280. A safe
  // area that is set replaces this sum: starting at 90 and 2250 high, it ends at 2340. At 1200 x
  // 1920 the 9:16 height would be 2133, so there is no extra height to share out.
  const Case cases[] = {
      {1080, 2400, {}, 120.0f, 2280.0f},                  // e = 480
      {720, 1600, {}, 80.0f, 1520.0f},                    // e = 1600 - 1280 = 320
      {1080, 1920, {}, 0.0f, 1920.0f},                    // 9:16: whole screen
      {1080, 2400, {0, 90, 1080, 2250}, 90.0f, 2340.0f},  // a notch: its safe area
      {1200, 1920, {}, 0.0f, 1920.0f},                    // wider: whole screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // A new world for each size, current in place of the fixture's, keeps the screen size, safe
    // area and layout of one case out of the next.
    testing_support::CurrentWorld fresh;
    auto& ui = fresh->Service<engine::UiService>();
    ui.SetScreenSize(c.width, c.height);
    // A default rectangle has width 0 and means that the case sets no safe area, leaving the
    // service at its own default.
    if (c.safe.width > 0) ui.SetSafeArea(c.safe);
    engine::GameObject& canvas = testing_support::MakeCanvas(*fresh);
    engine::RectTransform& panel = FullScreenPanel(canvas, "Panel");
    panel.GetGameObject().AddComponent<SafeArea>();
    fresh->Frame();
    fresh->Frame();
    const engine::Rect onScreen = engine::GetScreenRect(panel);
    EXPECT_NEAR(onScreen.yMin(), c.bottom, 1e-2f);
    EXPECT_NEAR(onScreen.yMax(), c.top, 1e-2f);
    EXPECT_NEAR(onScreen.xMin(), 0.0f, 1e-2f);
    EXPECT_NEAR(onScreen.xMax(), static_cast<float>(c.width), 1e-2f);
  }
}

TEST_F(InterfaceEffectsTest, ACanvasMatchesTheHeightOnlyOnScreensWiderThanNineBySixteen) {
  struct Case {
    int width, height;
    float match;
  };
  // Width divided by height decides: 1080 / 1920 is exactly 0.5625 and still matches the width
  // (0), 1200 / 1920 is 0.625 and matches the height (1), and 1080 / 2400 is 0.45 and matches the
  // width.
  for (const Case c : {Case{1080, 1920, 0.0f}, Case{1200, 1920, 1.0f}, Case{1080, 2400, 0.0f}}) {
    testing_support::CurrentWorld fresh;
    fresh->Service<engine::UiService>().SetScreenSize(c.width, c.height);
    engine::GameObject& canvas = testing_support::MakeCanvas(*fresh, "Canvas", true);
    auto& scaler = *canvas.GetComponent<engine::CanvasScaler>();
    // The scaler starts with values that differ from all the expected ones, so an AutoScaleCanvas
    // that did nothing would fail each check.
    scaler.uiScaleMode = engine::CanvasScaleMode::ConstantPixelSize;
    scaler.referenceResolution = {800, 600};
    scaler.matchWidthOrHeight = 0.5f;
    canvas.AddComponent<AutoScaleCanvas>();
    fresh->Frame();
    EXPECT_EQ(scaler.matchWidthOrHeight, c.match) << c.width << "x" << c.height;
    EXPECT_EQ(scaler.uiScaleMode, engine::CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler.referenceResolution, glm::vec2(1080, 1920));
  }
  // The capture starts before the component is added, so the message is caught whether it is
  // written on adding or during the frame.
  engine::LogCapture log;
  testing_support::MakeCanvas(W()).AddComponent<AutoScaleCanvas>();
  W().Frame();
  EXPECT_TRUE(log.Contains("AutoScaleCanvas: the canvas has no CanvasScaler"));
}

TEST_F(InterfaceEffectsTest, ACanvasTakesTheMainCameraAndItsSortingWhenAsked) {
  engine::GameObject& cameraObject = W().CreateObject("Camera");
  // The component is given no camera in this first half, so it has to find one by this tag.
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<engine::Camera>();
  engine::GameObject& canvasObject = testing_support::MakeCanvas(W());
  auto& canvas = *canvasObject.GetComponent<engine::Canvas>();
  canvas.sortingOrder = 7;
  auto& assign = canvasObject.AddComponent<CanvasCameraAssign>();
  EXPECT_EQ(canvas.renderMode, engine::RenderMode::ScreenSpaceCamera);
  EXPECT_EQ(canvas.worldCamera.Get(), &cameraObject);
  EXPECT_FLOAT_EQ(canvas.planeDistance, 5.0f);
  EXPECT_EQ(canvas.sortingOrder, 7) << "sorting left alone unless asked";

  engine::GameObject& other = W().CreateObject("Other camera");
  // A camera set by hand wins over the tagged one, which is still in the world.
  assign.cameraForcus = &other.AddComponent<engine::Camera>();
  assign.shouldOverrideSorting = true;
  assign.sortingLayerName = "Popups";
  assign.sortingOrder = 3;
  assign.planeDistance = 9.0f;
  // Switching the object off and on makes the component assign again; the changed fields are
  // expected on the canvas right afterwards, without a frame in between.
  canvasObject.SetActive(false);
  canvasObject.SetActive(true);
  EXPECT_EQ(canvas.worldCamera.Get(), &other);
  EXPECT_FLOAT_EQ(canvas.planeDistance, 9.0f);
  EXPECT_EQ(canvas.sortingLayerName, "Popups");
  EXPECT_EQ(canvas.sortingOrder, 3);
}

// ---- shine -------------------------------------------------------------------------

TEST_F(InterfaceEffectsTest, TheShineSweepsPastTheElementAndStartsAgainEveryDelay) {
  engine::GameObject& canvas = testing_support::MakeCanvas(W());
  engine::GameObject& root = canvas.CreateChild("Button");
  auto& rootRect = root.AddComponent<engine::RectTransform>();
  rootRect.SetSizeDelta({200, 100});
  engine::GameObject& shine = root.CreateChild("Shine");
  auto& shineRect = shine.AddComponent<engine::RectTransform>();
  shineRect.SetSizeDelta({30, 300});
  auto& shineImage = shine.AddComponent<engine::Image>();
  // The root stays inactive while the effect is added and filled in, because the sweep's end is
  // worked out and the first sweep starts when it is switched on.
  root.SetActive(false);
  auto& effect = root.AddComponent<ShineEffect>();
  effect.rootRectTrans = &rootRect;
  effect.shineRectTrans = &shineRect;
  effect.shineImg = &shineImage;
  effect.duration = 1.0f;
  effect.timeDelay = 2.0f;
  // Running from clear white to solid red makes the progress readable from the colour: half way,
  // alpha has risen to 0.5 and green has fallen to 0.5.
  effect.gradient = engine::Gradient({{0.0f, {1, 1, 1, 0}}, {1.0f, {1, 0, 0, 1}}});
  root.SetActive(true);
  // The root's width and height plus the diagonal of a square as wide as the shine: 200 + 100 +
  // 42.43, about 342.4. Going that far takes the strip past the element.
  const float end = 200.0f + 100.0f + std::sqrt(2.0f * 30.0f * 30.0f);
  EXPECT_FLOAT_EQ(effect.targetWidth, end);
  EXPECT_EQ(shineRect.anchoredPosition(), glm::vec2(0.0f));

  W().RunFor(0.5);
  // The tolerance of 2 % of the way is two frames' worth, since a frame moves a 1 s sweep by 1 %.
  EXPECT_NEAR(shineRect.anchoredPosition().x, end * 0.5f, end * 0.02f) << "linear";
  EXPECT_NEAR(shineImage.color().w, 0.5f, 0.02f);
  EXPECT_NEAR(shineImage.color().y, 0.5f, 0.02f);
  // At 1.1 s the sweep is over, and strip and colour hold their final values until the next one
  // starts at 2 s.
  W().RunFor(0.6);
  EXPECT_FLOAT_EQ(shineRect.anchoredPosition().x, end);
  EXPECT_EQ(shineImage.color(), glm::vec4(1, 0, 0, 1));
  // The new sweep is 0.1 s old, so the strip is about a tenth of the way along; a strip still
  // resting at the end would fail.
  W().RunFor(1.0);  // 2.1 s: the second sweep began at 2 s
  EXPECT_LT(shineRect.anchoredPosition().x, end * 0.2f);

  effect.SetEnabled(false);
  const float stoppedAt = shineRect.anchoredPosition().x;
  // Three seconds are longer than the 2 s delay, so a sweep that was still scheduled would have
  // moved the strip.
  W().RunFor(3.0);
  EXPECT_FLOAT_EQ(shineRect.anchoredPosition().x, stoppedAt) << "disabled: no sweeps";
}

// ---- loading dots ----------------------------------------------------------------

TEST_F(InterfaceEffectsTest, TheDotsComeAndGoAfterTheTextInSteps) {
  engine::GameObject& canvas = testing_support::MakeCanvas(W());
  engine::GameObject& o = canvas.CreateChild("Loading");
  auto& label = o.AddComponent<engine::Text>();
  o.SetActive(false);
  auto& dots = o.AddComponent<TextAnimation>();
  dots.Time = 0.5f;
  o.SetActive(true);
  W().Frame();
  // The dots are padded with spaces to three characters, so the text keeps its length. They climb
  // from none to three and back in six steps, and the empty state then lasts one step more, which
  // is why it ends the list twice.
  const std::vector<std::string> round = {"Loading1   ", "Loading1.  ", "Loading1.. ",
                                          "Loading1...", "Loading1.. ", "Loading1.  ",
                                          "Loading1   ", "Loading1   "};
  for (size_t step = 0; step < round.size(); ++step) {
    // The text is checked before time moves on, so entry 0 is the state at the start and entry n
    // the one after n steps of 0.5 s.
    EXPECT_EQ(label.text(), round[step]) << "after " << step << " steps";
    W().RunFor(0.5);
  }

  dots.SetText("Saving");
  // A new text shows at once and starts over without dots, wherever the old round was.
  EXPECT_EQ(label.text(), "Saving   ");
  // Three steps take 1.5 s; the extra 0.05 s keeps the check clear of the step's own frame.
  W().RunFor(1.55);
  EXPECT_EQ(label.text(), "Saving...");
  dots.OnHide();
  EXPECT_EQ(label.text(), "");
  W().RunFor(1.0);
  EXPECT_EQ(label.text(), "") << "stopped";
}

// ---- character reveal ----------------------------------------------------------------

TEST(VertexReveal, TheStepAndThePassIntervalFollowTheSpreadAndTheSpeed) {
  VertexRevealAnimation reveal;
  // The step is 255 / spread in whole numbers, with the spread taken as at least 1 and the step
  // never below 1: 255 / 10 gives 25, 255 / 300 would give 0 and becomes 1, and a spread of 0
  // counts as 1 and gives 255.
  const std::pair<int, int> steps[] = {{10, 25}, {300, 1}, {255, 1}, {1, 255}, {0, 255}};
  for (const auto& [spread, step] : steps) {
    reveal.RolloverCharacterSpread = spread;
    EXPECT_EQ(reveal.FadeStep(), step) << spread;
  }
  // This is the interval at the default speed, and the timed tests below count their passes with
  // it: 0.24 s is 24 frames.
  EXPECT_FLOAT_EQ(reveal.PassInterval(), 0.24f);
  reveal.FadeSpeed = 5.0f;
  EXPECT_FLOAT_EQ(reveal.PassInterval(), 0.2f);
}

// Sets up a caption with the default spread and speed, gives the label a frame, and counts how
// often the fade-in reports its end.
class VertexRevealTest : public InterfaceEffectsTest {
 protected:
  VertexRevealTest() {
    engine::GameObject& canvas = testing_support::MakeCanvas(W());
    engine::GameObject& o = canvas.CreateChild("Caption");
    label = &o.AddComponent<engine::Text>();
    // The space at index 2 takes a place in the wave like a letter, so "c" is the fourth character
    // and enters at the fourth pass.
    label->SetText("ab c");
    reveal = &o.AddComponent<VertexRevealAnimation>();
    reveal->OnCompleteAnimationFadeIn.AddListener([this] { ++completions; });
    W().Frame();
  }
  // Reads the alpha of a single corner, index 2, to stand for the whole character.
  int Alpha(int character) const {
    return label->characters()[static_cast<size_t>(character)].vertexColors[2].w;
  }

  engine::Text* label = nullptr;
  VertexRevealAnimation* reveal = nullptr;
  int completions = 0;
};

TEST_F(VertexRevealTest, EachPassRaisesARollingWindowOneStep) {
  reveal->StartAnimateVertexFadeInColors();
  EXPECT_EQ(Alpha(0), 25) << "the first pass runs at once";
  EXPECT_EQ(Alpha(1), 0);
  W().RunFor(0.2);
  EXPECT_EQ(Alpha(0), 25) << "the next pass comes 0.24 s later";
  // At 0.25 s the second pass has run: the first character takes its second step of 25 and the
  // next one its first.
  W().RunFor(0.05);
  EXPECT_EQ(Alpha(0), 50);
  EXPECT_EQ(Alpha(1), 25);
  EXPECT_EQ(Alpha(3), 0);
  EXPECT_EQ(completions, 0);
  // 11 passes bring a character to 255; the last one (the fourth) enters at
  // the fourth pass.
  W().RunFor(0.24 * 13 + 0.1);
  // Ten steps give 250 and the eleventh is capped at 255. The fourth character is full at pass 14,
  // which comes 13 intervals or 3.12 s after the start; 3.47 s have passed here.
  EXPECT_EQ(Alpha(0), 255);
  EXPECT_EQ(Alpha(3), 255);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(reveal->IsAnimating());
}

TEST_F(VertexRevealTest, StoppingShowsEverythingAndSaysSo) {
  reveal->StartAnimateVertexFadeInColors();
  // Two passes have run by now, leaving the characters at 50, 25, 0 and 0, so the 255 expected
  // below can only come from the stop.
  W().RunFor(0.3);
  reveal->StopAnimateVertexFadeInColors();
  for (int i = 0; i < label->characterCount(); ++i) EXPECT_EQ(Alpha(i), 255) << i;
  EXPECT_EQ(completions, 1);
  // Four more passes would fit into this second, so a wave that was still running would have the
  // time to report its end again.
  W().RunFor(1.0);
  EXPECT_EQ(completions, 1) << "nothing runs on";
}

TEST_F(VertexRevealTest, TheFadeOutRunsTheSameWaveDown) {
  reveal->RolloverCharacterSpread = 2;  // step 127
  reveal->StartAnimateVertexFadeOutColors();
  // Fading down starts from 255: one step of 127 leaves 128, the second leaves 1, and the third is
  // held at 0 instead of going below it.
  EXPECT_EQ(Alpha(0), 128);
  EXPECT_EQ(Alpha(1), 255);
  W().RunFor(0.25);
  EXPECT_EQ(Alpha(0), 1);
  EXPECT_EQ(Alpha(1), 128);
  // The last character enters at pass 4 and reaches 0 at pass 6, five intervals after the start.
  // The space is left out of the check.
  W().RunFor(0.24 * 5);
  for (int i : {0, 1, 3}) EXPECT_EQ(Alpha(i), 0) << i;
  EXPECT_FALSE(reveal->IsAnimating());
  // The event belongs to the fade-in, so the end of a fade-out must not raise it.
  EXPECT_EQ(completions, 0);
}

// ---- flying icon ---------------------------------------------------------------------

TEST_F(InterfaceEffectsTest, AnIconBacksOffThenFliesFasterAndFasterToItsTarget) {
  engine::GameObject& icon = W().CreateObject("Coin");
  auto& move = icon.AddComponent<CurveMove>();
  W().Frame();
  int landed = 0;
  const glm::vec3 from{0, 0, 0};
  const glm::vec3 to{10, 5, 0};
  // The target comes before the start in the arguments, followed by the flight time, the delay and
  // the action on landing. The call puts the icon at its start at once, before a frame has run.
  move.MoveTween(
      to, from, 1.0f, 0.5f, [&] { ++landed; }, false);
  EXPECT_EQ(icon.GetTransform().position(), from);
  // The delay takes 0.5 s, and the backing off that follows takes 0.2 s, so it is about half done
  // here.
  W().RunFor(0.6);  // waiting, then backing off
  // Away from the target: down and to the left, by no more than 0.02.
  const glm::vec3 backed = icon.GetTransform().position();
  EXPECT_LT(backed.x, 0.0f);
  EXPECT_LT(backed.y, 0.0f);
  EXPECT_LE(glm::length(backed), 0.02f + 1e-6f);
  W().RunFor(0.1);  // the flight has begun; its first frame stands still
  const float early = icon.GetTransform().position().x;
  EXPECT_LT(early, 0.5f);
  EXPECT_EQ(landed, 0);
  // Far longer than the flight needs, so a landing action that ran more than once would show in
  // the count.
  W().RunFor(5.0);
  EXPECT_EQ(landed, 1);
  EXPECT_EQ(icon.GetTransform().position(), to);
  EXPECT_FALSE(move.IsFlying());
}

TEST_F(InterfaceEffectsTest, AFlightTakesSpeedByTwelveHundredthsAFrame) {
  // At 100 frames a second the clock moves 0, 0.0012, 0.0024, ... a frame:
  // after n flight frames it reads 0.0006 n (n - 1), so a 1 s flight lands
  // on its 42nd frame (41 x 40 x 0.0006 is 0.984, 42 x 41 x 0.0006 is 1.03).
  engine::GameObject& icon = W().CreateObject("Key");
  auto& move = icon.AddComponent<CurveMove>();
  move.animationCurve = engine::Curve::Constant(0.0f);
  W().Frame();
  // Stays at -1 if the icon never lands, which the check before the sum reports separately from a
  // landing on the wrong frame.
  int landedAtFrame = -1;
  move.MoveTween(
      {1, 0, 0}, {0, 0, 0}, 1.0f, 0.0f,
      [&] { landedAtFrame = static_cast<int>(W().GetTime().frameCount); }, false);
  // No frame runs between the call and this line, so this is the frame count at the moment of the
  // call.
  const auto started = static_cast<int>(W().GetTime().frameCount);
  // The landing is due after 62 frames, and 80 leave room for a late one to be measured too.
  W().Frames(80);
  ASSERT_GE(landedAtFrame, 0);
  // 1 frame of delay, 20 of backing off (0.2 s), then 42 of flight, the
  // first of them the frame the backing off ends.
  EXPECT_EQ(landedAtFrame - started, 1 + 20 + 41);
}

TEST_F(InterfaceEffectsTest, AnIconPopsInAndHopsNearItsStart) {
  engine::GameObject& icon = W().CreateObject("Card");
  icon.GetTransform().SetLocalScale(glm::vec3(2.0f));
  auto& move = icon.AddComponent<CurveMove>();
  W().Frame();
  // The 1 s delay holds the flight back during the 0.4 s looked at here, so any movement is the
  // hop. The pop starts from scale 0 right in the call.
  move.MoveTween({50, 50, 0}, {3, 4, 0}, 1.0f, 1.0f);
  EXPECT_EQ(icon.GetTransform().localScale(), glm::vec3(0.0f));
  W().RunFor(0.2);
  EXPECT_GT(icon.GetTransform().localScale().x, 2.2f) << "popped past its own scale";
  const glm::vec3 hop = icon.GetTransform().position();
  EXPECT_LE(std::abs(hop.x - 3.0f), 1.5f);
  EXPECT_LE(std::abs(hop.y - 4.0f), 1.0f);
  // The two bounds above would also hold for an icon that had not moved at all; this check makes
  // sure that it hopped.
  EXPECT_NE(hop, glm::vec3(3, 4, 0));
  W().RunFor(0.2);
  EXPECT_FLOAT_EQ(icon.GetTransform().localScale().x, 2.0f);
}

// ---- ambient effect --------------------------------------------------------------------

TEST_F(InterfaceEffectsTest, AnAmbientEffectPlaysAfterTheSceneLoadsAndAgainWhileLooping) {
  UseGameContent();
  auto& bus = W().CreateObject("Bus").AddComponent<MessageManager>();
  engine::GameObject& o = W().CreateObject("Blast");
  o.SetActive(false);
  o.GetTransform().SetPosition({10, 0, 0});
  auto& particles = o.AddComponent<engine::ParticleSystem>();
  // With this off, the particles stay idle until the effect plays them, so the check that nothing
  // is playing says something about the effect.
  particles.playOnAwake = false;
  particles.looping = false;
  particles.duration = 0.1f;
  auto& source = o.AddComponent<engine::AudioSource>();
  auto& ambient = o.AddComponent<AutoPlayParticleSystem>();
  ambient.particleSystem = &particles;
  ambient.audioSource = &source;
  ambient.audioClip = {engine::AudioClip::Named("HeadShot_1")};
  ambient.isLoop = true;
  ambient.isRandomPos = true;
  ambient.randomRange = {2, 0, 1};
  // Equal limits turn the random delay into exactly 1 s, so the plays can be timed.
  ambient.timeDelayMin = 1.0f;
  ambient.timeDelayMax = 1.0f;
  o.SetActive(true);
  W().Frame();
  const auto& played = W().Service<engine::Audio>().Silent()->Played();

  bus.SendMessage(Message(VellMessageType::OnSceneLoaded));
  // The first play has to fall between 1.9 s and 2.1 s after the message, and the second within
  // the following second.
  W().RunFor(1.9);
  EXPECT_TRUE(played.empty());
  EXPECT_FALSE(particles.isPlaying());
  W().RunFor(0.2);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].name(), "HeadShot_1");
  const glm::vec3 at = o.GetTransform().position();
  // The new place is drawn around the object's position at x = 10, within the range on each axis;
  // the range of 0 on y keeps that axis exactly where it was.
  EXPECT_LE(std::abs(at.x - 10.0f), 2.0f);
  EXPECT_EQ(at.y, 0.0f);
  EXPECT_LE(std::abs(at.z), 1.0f);
  W().RunFor(1.0);
  EXPECT_EQ(played.size(), 2u) << "again a second later";
  ambient.Stop();
  // Three delays pass without another sound, so Stop also cancels the play that was already
  // waiting.
  W().RunFor(3.0);
  EXPECT_EQ(played.size(), 2u);
  EXPECT_FALSE(ambient.isLoop);
}

// ---- frame read-out --------------------------------------------------------------------

TEST_F(InterfaceEffectsTest, TheReadOutShowsTheSmoothedFrameTimeAndTheVersion) {
  // The time is shown in milliseconds with one decimal and the rate as a whole number: 1 / 60 s is
  // 16.67 ms, written as 16.7.
  EXPECT_EQ(FPSDisplay::FrameText(1.0f / 60.0f), "16.7 ms (60 fps)");
  EXPECT_EQ(FPSDisplay::FrameText(0.04f), "40.0 ms (25 fps)");

  auto& display = W().CreateObject("FPS").AddComponent<FPSDisplay>();
  display.Version = "1.0.7";
  W().Frame();
  // The value is smoothed and nears the true frame time only step by step; 200 frames bring it
  // within a millionth of a second of 0.01.
  W().Frames(200);
  EXPECT_NEAR(display.deltaTime, 0.01f, 1e-6f) << "at the virtual clock's 100 frames";
  const engine::Text* frame = display.FrameLabel();
  const engine::Text* version = display.VersionLabel();
  ASSERT_TRUE(frame && version);
  EXPECT_EQ(frame->text(), "10.0 ms (100 fps)");
  EXPECT_EQ(version->text(), "Version: 1.0.7");
  EXPECT_FLOAT_EQ(frame->fontSize(), 38.0f);  // 2 % of 1920
  EXPECT_EQ(frame->color(), glm::vec4(1.0f));
  EXPECT_EQ(version->color(), glm::vec4(1, 0, 0, 1));
  const engine::Rect top =
      engine::GetScreenRect(*engine::RectTransform::Of(frame->GetGameObject()));
  const engine::Rect below =
      engine::GetScreenRect(*engine::RectTransform::Of(version->GetGameObject()));
  EXPECT_FLOAT_EQ(top.yMax(), 1920.0f);
  EXPECT_FLOAT_EQ(top.width, 1080.0f);
  // The version line begins 50 below the top of the screen, 1920 - 50, under the frame line.
  EXPECT_FLOAT_EQ(below.yMax(), 1870.0f);
}

// ---- swipe test controller --------------------------------------------------------------

class EasyControllerTest : public InterfaceEffectsTest {
 protected:
  EasyControllerTest() {
    player = &W().CreateObject("Player");
    auto& controller =
        W().CreateObject("Controller").AddComponent<Korvane::Tools::VxEasyController>();
    controller.player = player;
    W().Frame();
  }
  // Press, move and release each get a frame of their own, so the controller sees them one after
  // another; one more frame passes before the player is checked.
  void Swipe(glm::vec2 delta) {
    const glm::vec2 from{500, 900};
    input.Press(0, from);
    W().Frame();
    input.Move(0, from + delta);
    W().Frame();
    input.Release(0, from + delta);
    W().Frame();
    W().Frame();
  }
  // A swipe at `degrees` (0 up, 90 right) that travels `along` on the axis
  // it is closest to.
  static glm::vec2 At(float degrees, float along, bool vertical) {
    const float r = glm::radians(degrees);
    const glm::vec2 direction{std::sin(r), std::cos(r)};
    // Dividing by the chosen axis makes the travel on it exactly `along`, whatever the angle.
    // At(170, 60, true) has the direction (0.17, -0.98) and becomes about (10.6, -60).
    return direction * (along / std::abs(vertical ? direction.y : direction.x));
  }

  // Initialised after the base fixture, whose world it needs, and before the constructor's body
  // runs.
  engine::Input& input = W().Service<engine::Input>();
  engine::GameObject* player = nullptr;
};

TEST_F(EasyControllerTest, SwipesTurnAndLiftThePlayer) {
  struct Case {
    glm::vec2 swipe;
    float height;  // the player's after it
    float yaw;
  };
  // The order of the rows matters, because one player goes through all of them and each row gives
  // his state after the swipes so far: the second lowers him to -2 and the third brings him back
  // to 0. Upright swipes of 10 do nothing while 60 count; sideways, 30 do nothing while 50 count.
  // The closing tap shows that an earlier swipe is not applied again.
  const Case cases[] = {
      {At(170, 10, true), 0.0f, 0.0f},   // too short
      {At(170, 60, true), -2.0f, 0.0f},  // down
      {At(0, 60, true), 0.0f, 0.0f},     // up again
      {At(90, 50, false), 0.0f, 45.0f},  // right
      {At(-90, 50, false), 0.0f, 0.0f},  // left
      {At(-90, 30, false), 0.0f, 0.0f},  // too short
      {At(45, 80, false), 0.0f, 0.0f},   // between the axes
      {{0, 0}, 0.0f, 0.0f},              // a tap after swipes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.swipe.x, c.swipe.y}));
    Swipe(c.swipe);
    EXPECT_NEAR(player->GetTransform().position().y, c.height, 1e-4f);
    // The turn is compared through the forward vector, (sin, cos) of the yaw in x and z, so equal
    // directions match however the angle is stored. At 45 degrees both parts are about 0.707.
    const glm::vec3 forward = player->GetTransform().forward();
    const float yaw = glm::radians(c.yaw);
    EXPECT_NEAR(forward.x, std::sin(yaw), 1e-4f);
    EXPECT_NEAR(forward.z, std::cos(yaw), 1e-4f);
  }
}

}  // namespace
}  // namespace game
