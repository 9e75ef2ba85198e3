/*
 * Builds interface panels from JSON text and checks that the result behaves like one made in code.
 * Each test writes its templates and atlases into a temporary folder that serves as the text asset
 * root, then loads them through the world's services. Templates turn component names and fields
 * into objects by way of the component registry, so the interface components are registered before
 * anything is loaded. Sprites are looked up by a path of atlas and sprite name, which links the
 * two kinds of file. Bad input is expected to be reported in the log and skipped, which the tests
 * check through the captured messages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/resources/AssetCache.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiService.h"
#include "engine/ui/UiTweens.h"
#include "support/TempFolder.h"
#include "support/UiCanvas.h"

namespace engine {
namespace {

// Three good sprites and three bad ones. The log messages name a sprite by its place counting from
// 0, so the unnamed one is 2, the second Button is 3 and the one with a text for a size is 4.
// Moving an entry changes the messages expected below.
constexpr const char* kAtlas = R"({ "sprites": [
  { "name": "Panel", "size": [64, 64], "border": [16, 16, 16, 16], "color": "#3A4A2A", "shape": "roundRect" },
  { "name": "Button", "size": [300, 120] },
  { "size": [1, 1] },
  { "name": "Button", "size": [2, 2] },
  { "name": "Bad", "size": "big" },
  { "name": "Icon_SMG_1", "size": [256, 128], "pixelsPerUnit": 200 }
] })";

// A popup with a button, a scrolling list and its bar, as panel content
// describes it.
constexpr const char* kPopup = R"({
  "name": "Popup",
  "components": [
    { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
    { "type": "CanvasGroup", "fields": { "alpha": 0.5 } },
    { "type": "Image", "fields": { "sprite": "Test_Icons/Panel", "type": 1, "color": "#FFFFFF80" } } ],
  "children": [
    { "name": "OkBtn",
      "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
            "pivot": [0.5, 0], "anchoredPosition": [0, 100], "sizeDelta": [300, 120] } },
        { "type": "Image", "fields": { "sprite": "Test_Icons/Button" } },
        { "type": "Button", "fields": { "colors": { "pressedColor": "#808080" } } } ],
      "children": [ { "name": "Label", "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
        { "type": "Text", "fields": { "text": "<color=yellow>OK</color>", "fontSize": 48,
                                      "alignment": 4, "raycastTarget": false } } ] } ] },
    { "name": "List",
      "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
            "pivot": [0, 0.5], "anchoredPosition": [100, 0], "sizeDelta": [600, 800] } },
        { "type": "Image" },
        { "type": "RectMask2D" },
        { "type": "ScrollRect", "fields": { "content": "List/Content", "horizontal": false,
            "movementType": 2, "verticalScrollbar": "Bar" } } ],
      "children": [ { "name": "Content", "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [1, 1],
            "pivot": [0.5, 1], "sizeDelta": [0, 0] } },
        { "type": "VerticalLayoutGroup", "fields": { "spacing": 8, "padding": { "top": 4 },
            "childForceExpandHeight": false } },
        { "type": "ContentSizeFitter", "fields": { "verticalFit": 2 } } ],
        "children": [
          { "name": "Row", "components": [ { "type": "RectTransform" },
            { "type": "LayoutElement", "fields": { "preferredHeight": 396 } } ] },
          { "name": "Row", "components": [ { "type": "RectTransform" },
            { "type": "LayoutElement", "fields": { "preferredHeight": 396 } } ] },
          { "name": "Row", "components": [ { "type": "RectTransform" },
            { "type": "LayoutElement", "fields": { "preferredHeight": 396 } } ] } ] } ] },
    { "name": "Bar",
      "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
            "pivot": [0, 0.5], "anchoredPosition": [720, 0], "sizeDelta": [20, 800] } },
        { "type": "Image" },
        { "type": "Scrollbar", "fields": { "direction": 2, "handleRect": "Bar/Handle", "size": 0.3 } } ],
      "children": [ { "name": "Handle", "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
        { "type": "Image" } ] } ] }
  ]
})";

// Members are destroyed in reverse order, so the folder, declared first, is still there while the
// world shuts down.
class UiTemplate_ : public ::testing::Test {
 protected:
  // Runs before each test, after the members are built. The registry must know the component names
  // before a template uses them, and the asset root must point at this test's own folder.
  void SetUp() override {
    RegisterUiComponents();
    TextAssets::SetRoot(content.path());
  }
  // Takes the path the way the loaders do, without an extension, and adds the folders it needs. An
  // existing file of that name is replaced.
  void Write(const std::string& path, const std::string& text) {
    const auto file = content.path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before a loader reads it.
    std::ofstream(file) << text;
  }
  GameObject& MakeCanvas() { return testing_support::MakeCanvas(world, "Canvas", true); }

  testing_support::TempFolder content{"mf-ui"};
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  LogCapture log;
};

TEST_F(UiTemplate_, EveryWidgetIsKnownByNameWithItsFields) {
  const auto& registry = ComponentRegistry::Instance();
  // One field for each component, as a sample of its description. A null field means that only the
  // component itself is looked up.
  const std::pair<const char*, const char*> expected[] = {
      {"RectTransform", "anchoredPosition"},
      {"Canvas", "sortingOrder"},
      {"CanvasScaler", "matchWidthOrHeight"},
      {"CanvasGroup", "blocksRaycasts"},
      {"RectMask2D", nullptr},
      {"Image", "fillAmount"},
      {"Text", "maxVisibleCharacters"},
      {"Button", "interactable"},
      {"Toggle", "isOn"},
      {"Scrollbar", "handleRect"},
      {"ScrollRect", "verticalScrollbar"},
      {"HorizontalLayoutGroup", "childForceExpandWidth"},
      {"VerticalLayoutGroup", "padding"},
      {"GridLayoutGroup", "cellSize"},
      {"LayoutElement", "ignoreLayout"},
      {"ContentSizeFitter", "verticalFit"},
  };
  for (const auto& [type, field] : expected) {
    const ComponentType* t = registry.Find(type);
    // Stops the test here, since the lines below use the pointer.
    ASSERT_NE(t, nullptr) << type;
    EXPECT_TRUE(t->create) << type;
    if (field) {
      EXPECT_NE(t->FindField(field), nullptr) << type << "." << field;
    }
  }
  // Color is described for the base that Image builds on, so finding it through Image shows that
  // lookups include inherited fields.
  EXPECT_NE(registry.Find("Image")->FindField("color"), nullptr) << "base fields are described";
}

TEST_F(UiTemplate_, APanelBuiltFromContentWorks) {
  // The atlas is written before the panel is built, because the panel's images name sprites in it.
  Write("UI/Atlases/Test_Icons", kAtlas);
  Write("UI/Popup", kPopup);
  GameObject& canvas = MakeCanvas();
  auto& templates = world.Service<Templates>();
  GameObject* popup = templates.Instantiate("UI/Popup", &canvas);
  ASSERT_NE(popup, nullptr);
  // The message after the check is evaluated only when the check fails, so the first problem is
  // not read from an empty list.
  EXPECT_TRUE(templates.Problems().empty()) << templates.Problems().front();
  UiService& ui = world.Service<UiService>();
  // The size is set after the panel is built, so the panel has to follow the change. Both sides
  // are two thirds of the reference, and so is the scale.
  ui.SetScreenSize(720, 1280);  // two thirds of the reference

  // The panel's picture, from the atlas file.
  auto* panelImage = popup->GetComponent<Image>();
  ASSERT_NE(panelImage, nullptr);
  ASSERT_NE(panelImage->sprite(), nullptr);
  EXPECT_EQ(panelImage->sprite()->shape, "roundRect");
  EXPECT_EQ(panelImage->sprite()->border, glm::vec4(16));
  // The template gives the image type as the number 1, which has to arrive as Sliced.
  EXPECT_EQ(panelImage->type, ImageType::Sliced);
  // The last two hex digits of the color are the alpha: 80 is 128, so the value is 128 / 255.
  EXPECT_NEAR(panelImage->color().w, 128.0f / 255.0f, 1e-6f);
  // The group's 0.5 is kept apart from the image's own alpha and does not change color().
  EXPECT_FLOAT_EQ(panelImage->inheritedAlpha(), 0.5f);

  // The button sits 100 units up from the bottom, centred.
  GameObject* ok = popup->FindChild("OkBtn");
  ASSERT_NE(ok, nullptr);
  const Rect okRect = GetScreenRect(*RectTransform::Of(*ok));
  EXPECT_NEAR(okRect.center().x, 360.0f, 1e-3f);
  // The button's position and size are in canvas units, so on this screen 100 becomes 66.7 pixels
  // and the width of 300 becomes 200.
  EXPECT_NEAR(okRect.yMin(), 100.0f * 2.0f / 3.0f, 1e-3f);
  EXPECT_NEAR(okRect.width, 200.0f, 1e-3f);
  auto* label = ok->FindChild("Label")->GetComponent<Text>();
  // The color tags are markup and do not count as characters. They show up as the yellow vertex
  // color of the two letters instead.
  EXPECT_EQ(label->characterCount(), 2);
  EXPECT_EQ(label->characters()[0].vertexColors[0], Color32(255, 255, 0, 255));
  auto* button = ok->GetComponent<Button>();
  EXPECT_NEAR(button->colors.pressedColor.x, 128.0f / 255.0f, 1e-6f);

  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  Input& input = world.Service<Input>();
  // The label covers the whole button, but its template turns off raycastTarget, so the press
  // reaches the button. Press and release are both queued before the frames run and still count as
  // one click.
  input.Press(0, okRect.center());
  input.Release(0, okRect.center());
  world.Frames(2);
  EXPECT_EQ(clicks, 1);

  // The list's content grows with its rows and scrolls with the bar.
  auto* scroll = popup->FindChild("List")->GetComponent<ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  // The template names its targets by a path from the panel's root, and the reference must lead to
  // that very object.
  EXPECT_EQ(scroll->content.Get(), RectTransform::Of(*popup->FindChild("List/Content")));
  ASSERT_NE(scroll->verticalScrollbar.Get(), nullptr);
  // Padding of 4 at the top, three rows of 396 and two gaps of 8 make 1208. The template gives the
  // content no height of its own, so the number comes from the layout and the size fitter.
  EXPECT_NEAR(scroll->content->rect().height, 4 + 3 * 396 + 2 * 8, 1e-3f);
  EXPECT_FLOAT_EQ(scroll->verticalScrollbar->value(), 1.0f);
  scroll->verticalScrollbar->SetValue(0.0f);
  // The view shows 800 of the 1208 units, so the bottom is reached at 408.
  EXPECT_NEAR(scroll->content->anchoredPosition().y, 4 + 3 * 396 + 2 * 8 - 800, 1e-2f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST_F(UiTemplate_, ACopyOfAPanelPointsAtItsOwnPartsAndStartsWithoutListeners) {
  Write("UI/Atlases/Test_Icons", kAtlas);
  Write("UI/Popup", kPopup);
  GameObject& canvas = MakeCanvas();
  GameObject* first = world.Service<Templates>().Instantiate("UI/Popup", &canvas);
  ASSERT_NE(first, nullptr);
  // Gives the original a listener, so that the count of 0 on the copy means it was left behind and
  // not that there was none to copy.
  first->FindChild("OkBtn")->GetComponent<Button>()->onClick.AddListener([] {});
  GameObject& second = world.Instantiate(*first, &canvas);
  auto* scroll = second.FindChild("List")->GetComponent<ScrollRect>();
  // References inside the copied tree must lead to the copy's own parts. If they still led to the
  // original, scrolling one panel would move the other.
  EXPECT_EQ(scroll->content.Get(), RectTransform::Of(*second.FindChild("List/Content")));
  EXPECT_EQ(scroll->verticalScrollbar->GetGameObject().GetParent(), &second);
  EXPECT_EQ(second.FindChild("OkBtn")->GetComponent<Button>()->onClick.listenerCount(), 0);
  ASSERT_NE(second.GetComponent<Image>()->sprite(), nullptr);
}

TEST_F(UiTemplate_, AtlasesSkipBadSpritesAndLoadOnce) {
  Write("UI/Atlases/Test_Icons", kAtlas);
  auto& atlases = world.Service<SpriteAtlases>();
  auto atlas = atlases.Load("Test_Icons");
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->spriteCount(), 3);
  EXPECT_EQ(log.Count("Sprite atlas UI/Atlases/Test_Icons: sprite 2 skipped: no name"), 1);
  EXPECT_EQ(
      log.Count(
          "Sprite atlas UI/Atlases/Test_Icons: sprite 3 skipped: the name \"Button\" is taken"),
      1);
  EXPECT_EQ(log.Count("Sprite atlas UI/Atlases/Test_Icons: sprite 4 skipped: \"size\" expects "
                      "[width, height] of at least 0"),
            1);
  // The first Button keeps its place, and the later one of size 2 x 2 does not overwrite it.
  EXPECT_EQ(atlas->Get("Button")->size, glm::vec2(300, 120));
  EXPECT_EQ(atlas->Get("Nope"), nullptr);
  EXPECT_EQ(atlases.Load("Test_Icons"), atlas) << "cached";

  // The part before the slash names the atlas and the rest the sprite.
  auto icon = atlases.FindSprite("Test_Icons/Icon_SMG_1");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->atlas, "Test_Icons");
  EXPECT_EQ(atlases.FindSprite("Test_Icons/Icon_X"), nullptr);
  EXPECT_TRUE(log.Contains("Sprite not found: Test_Icons/Icon_X"));

  // Native size counts the sprite's pixels per unit.
  GameObject& canvas = MakeCanvas();
  GameObject& o = canvas.CreateChild("Icon");
  auto& img = o.AddComponent<Image>();
  EXPECT_TRUE(img.SetSprite("Test_Icons/Icon_SMG_1"));
  img.SetNativeSize();
  // The sprite is 256 x 128 at 200 pixels per unit, which comes out at half its pixel size.
  EXPECT_EQ(img.rectTransform()->sizeDelta(), glm::vec2(128, 64));
  EXPECT_EQ(img.spritePath(), "Test_Icons/Icon_SMG_1");
  // A failed lookup also clears the image, so the old picture does not stay behind under a wrong
  // name.
  EXPECT_FALSE(img.SetSprite("Test_Icons/Missing"));
  EXPECT_EQ(img.sprite(), nullptr);

  // A missing atlas is reported once, until the caches are cleared.
  log.Clear();
  EXPECT_EQ(atlases.Load("Nope"), nullptr);
  // The failure is remembered as well, so the second request adds no message.
  EXPECT_EQ(atlases.Load("Nope"), nullptr);
  EXPECT_EQ(log.Count("Resource not found: UI/Atlases/Nope"), 1);
  // Clearing forgets both loaded atlases and failed lookups. The log is not cleared here, so the
  // next failed load brings the count to 2.
  world.Service<AssetCache>().ClearAll();
  EXPECT_FALSE(atlases.IsCached("Test_Icons"));
  EXPECT_EQ(atlases.Load("Nope"), nullptr);
  EXPECT_EQ(log.Count("Resource not found: UI/Atlases/Nope"), 2);
}

TEST_F(UiTemplate_, AtlasesLoadedInTheBackgroundArriveNextFrame) {
  Write("UI/Atlases/Weapon_Icon", R"({ "sprites": [ { "name": "Icon_SMG_1", "size": [8, 8] } ] })");
  Write("UI/Atlases/Broken", "{ not json");
  auto& atlases = world.Service<SpriteAtlases>();
  auto good = atlases.LoadAsync("Weapon_Icon");
  auto bad = atlases.LoadAsync("Broken");
  // The result is not ready in the same frame, even for a small file, so callers can still add a
  // completion handler after the call.
  EXPECT_FALSE(good.operation.IsDone());
  bool called = false;
  // Stores whether the load succeeded, so the flag stays false both when the handler does not run
  // and when it runs after a failure.
  good.operation.OnCompleted([&](const AsyncOperation& op) { called = op.Succeeded(); });
  world.Frame();
  EXPECT_TRUE(called);
  ASSERT_NE(good.atlas(), nullptr);
  EXPECT_NE(good.atlas()->Get("Icon_SMG_1"), nullptr);
  // A failed load still counts as done, so callers have to ask for success separately before using
  // the atlas.
  EXPECT_TRUE(bad.operation.IsDone());
  EXPECT_FALSE(bad.operation.Succeeded());
  EXPECT_TRUE(log.Contains("Sprite atlas UI/Atlases/Broken: not valid JSON"));
}

TEST_F(UiTemplate_, InterfaceTweensFadeFillAndStopWithTheirObject) {
  GameObject& canvas = MakeCanvas();
  GameObject& alarm = canvas.CreateChild("Alarm");
  auto& group = alarm.AddComponent<CanvasGroup>();
  auto& fill = alarm.AddComponent<Image>();
  fill.type = ImageType::Filled;
  fill.SetFillAmount(0.0f);
  TweenFade(group, 0.0f, 0.5f);
  // Linear makes the value follow time directly, so half of the one second tween gives 0.5. The
  // tolerance of 0.02 leaves room for one frame of 1/60.
  TweenFillAmount(fill, 1.0f, 1.0f).SetEase(Ease::Linear);
  world.RunFor(0.5);
  EXPECT_NEAR(fill.fillAmount(), 0.5f, 0.02f);
  // The fade lasts as long as the run above, so two more frames make sure that its last step has
  // been applied.
  world.Frames(2);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);

  GameObject& hand = canvas.CreateChild("Hand");
  auto& rt = hand.AddComponent<RectTransform>();
  TweenAnchorPosX(rt, 300.0f, 1.0f);
  // Destroys the object while its tween has most of a second left, so the tween must notice and
  // not write to the removed rectangle.
  world.Destroy(hand);
  world.RunFor(1.5);  // nothing to touch once it is gone
  // The fill tween has run out by now too, so no tween of either object may be left.
  EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
