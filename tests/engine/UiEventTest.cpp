/*
 * Checks which element a touch lands on and which enter, down, up, click and exit calls follow
 * from it. The fixture owns a world with one root canvas, and tests put boxes and buttons on it at
 * fixed pixel positions. Raycast tests call UpdateLayout and ask UiService for the object at a
 * point. Event tests queue touches on Input and run world.Frame(), which delivers them to the
 * components; the outcome is read from the shared log or from click counters. A queued touch has
 * no effect to check until a frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiService.h"

namespace engine {
namespace {

// Writes every pointer event it takes as "<name>:<event>".
class PointerLog : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler {
  ENGINE_COMPONENT(PointerLog)
  PointerLog() = default;
  PointerLog(std::vector<std::string>* into, std::string label)
      : log(into), name(std::move(label)) {}

  // Null after default construction; Push then drops the event.
  std::vector<std::string>* log = nullptr;
  std::string name;

  void OnPointerEnter(PointerEventData&) override { Push("enter"); }
  void OnPointerExit(PointerEventData&) override { Push("exit"); }
  void OnPointerDown(PointerEventData&) override { Push("down"); }
  void OnPointerUp(PointerEventData&) override { Push("up"); }
  void OnPointerClick(PointerEventData&) override { Push("click"); }

 private:
  // The five handlers all end here, so entries from components that share a vector stand in the
  // order of delivery.
  void Push(const char* what) {
    if (log) log->push_back(name + ":" + what);
  }
};

// A portrait screen at the reference size: canvas units are pixels, and an
// element anchored at the lower-left corner sits at its screen position.
class UiEvent_ : public ::testing::Test {
 protected:
  // Declared first because members are initialised in order of declaration, and the references and
  // the canvas below are taken from it.
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  Input& input = world.Service<Input>();
  UiService& ui = world.Service<UiService>();
  // Exists before a test body runs, so canvases made in a test are enabled after it.
  GameObject& canvas = MakeCanvas("Canvas", 0);
  std::vector<std::string> log;

  GameObject& MakeCanvas(const char* name, int order) {
    GameObject& o = world.CreateObject(name);
    o.AddComponent<RectTransform>();
    o.AddComponent<Canvas>().sortingOrder = order;
    return o;
  }

  // An image covering (x, y) to (x + w, y + h) on screen.
  Image& Box(GameObject& parent, const char* name, float x, float y, float w, float h) {
    GameObject& o = parent.CreateChild(name);
    auto& rt = o.AddComponent<RectTransform>();
    // With both anchors on the parent's lower-left corner the size delta is the full size, and
    // with the pivot at the box's own lower-left corner the anchored position is where that corner
    // goes.
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({w, h});
    rt.SetAnchoredPosition({x, y});  // under another box: from its lower-left corner
    return o.AddComponent<Image>();
  }

  // The listener keeps the pointer, so the counter has to live as long as clicks can still arrive.
  Button& MakeButton(GameObject& parent, const char* name, float x, float y, float w, float h,
                     int* clicks) {
    Image& img = Box(parent, name, x, y, w, h);
    auto& b = img.GetGameObject().AddComponent<Button>();
    b.onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }

  PointerLog& Log(GameObject& o, const char* name) {
    return o.AddComponent<PointerLog>(&log, name);
  }

  // Press and release get a frame each, so the down is handled before the up arrives. Both use the
  // same point, so the finger does not slide.
  void Tap(glm::vec2 p) {
    input.Press(0, p);
    world.Frame();
    input.Release(0, p);
    world.Frame();
  }

  GameObject* Hit(glm::vec2 p) { return ui.Raycast(p); }
};

// ---- what lies under a touch ---------------------------------------------------------

TEST_F(UiEvent_, TheTopMostElementWins) {
  // On screen Back covers 100 to 400 on both axes, Front 200 to 500, and Child 100 to 150 in the
  // corner of Back.
  Image& back = Box(canvas, "Back", 100, 100, 300, 300);
  Image& front = Box(canvas, "Front", 200, 200, 300, 300);
  Image& child = Box(back.GetGameObject(), "Child", 0, 0, 50, 50);
  ui.UpdateLayout();
  EXPECT_EQ(Hit({120, 120}), &child.GetGameObject()) << "children are drawn over their parent";
  EXPECT_EQ(Hit({250, 250}), &front.GetGameObject())
      << "later siblings are drawn over earlier ones";
  EXPECT_EQ(Hit({120, 380}), &back.GetGameObject());
  EXPECT_EQ(Hit({50, 50}), nullptr);

  // First among its siblings means drawn first, so Front now lies under Back where they overlap.
  front.GetTransform().SetSiblingIndex(0);
  ui.UpdateLayout();
  EXPECT_EQ(Hit({250, 250}), &back.GetGameObject());

  std::array<RaycastResult, 4> all;
  // The array has room for four, but the return value counts the hits found. Child ends at 150 and
  // is not among them; the topmost hit comes first.
  ASSERT_EQ(ui.RaycastAll({250, 250}, all), 2);
  EXPECT_EQ(all[0].gameObject.Get(), &back.GetGameObject());
  EXPECT_EQ(all[1].gameObject.Get(), &front.GetGameObject());
  EXPECT_GT(all[0].depth, all[1].depth);
}

TEST_F(UiEvent_, CanvasesStackBySortingOrderThenByWhenTheyWereEnabled) {
  GameObject& popup = MakeCanvas("Popup", 5);
  GameObject& hud = MakeCanvas("Hud", 0);  // the same order as "Canvas", enabled later
  // The three boxes share a corner and differ in size, so (50, 50) lies in all of them, (200, 200)
  // in OnBase and OnHud, and (400, 400) in OnBase alone.
  Image& onBase = Box(canvas, "OnBase", 0, 0, 500, 500);
  Image& onPopup = Box(popup, "OnPopup", 0, 0, 100, 100);
  Image& onHud = Box(hud, "OnHud", 0, 0, 300, 300);
  ui.UpdateLayout();
  EXPECT_EQ(Hit({50, 50}), &onPopup.GetGameObject());
  EXPECT_EQ(Hit({200, 200}), &onHud.GetGameObject());
  EXPECT_EQ(Hit({400, 400}), &onBase.GetGameObject());

  // Lower than the 0 of the other two canvases, so Popup drops behind both and Hud, the later of
  // the equal pair, is on top.
  popup.GetComponent<Canvas>()->sortingOrder = -1;
  ui.UpdateLayout();
  EXPECT_EQ(Hit({50, 50}), &onHud.GetGameObject());

  // A nested canvas can draw its part above everything.
  GameObject& nested = onBase.GetGameObject().CreateChild("Nested");
  nested.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
  nested.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
  auto& nestedCanvas = nested.AddComponent<Canvas>();
  // Sorts Nested by its own order of 10, so it beats Hud although the canvas around it lies under
  // Hud.
  nestedCanvas.overrideSorting = true;
  nestedCanvas.sortingOrder = 10;
  Image& raised = Box(nested, "Raised", 0, 0, 100, 100);
  ui.UpdateLayout();
  EXPECT_EQ(Hit({50, 50}), &raised.GetGameObject());
}

TEST_F(UiEvent_, WhatDoesNotTakeTouchesLetsThemThrough) {
  Image& below = Box(canvas, "Below", 0, 0, 400, 400);
  Image& above = Box(canvas, "Above", 0, 0, 400, 400);
  ui.UpdateLayout();
  ASSERT_EQ(Hit({10, 10}), &above.GetGameObject());

  // No UpdateLayout follows here or in the next two cases: target flag, enabled state and active
  // state have to count in the very next raycast.
  above.raycastTarget = false;
  EXPECT_EQ(Hit({10, 10}), &below.GetGameObject()) << "a graphic that is not a target";
  above.raycastTarget = true;

  above.SetEnabled(false);
  EXPECT_EQ(Hit({10, 10}), &below.GetGameObject()) << "a disabled graphic";
  above.SetEnabled(true);

  above.GetGameObject().SetActive(false);
  EXPECT_EQ(Hit({10, 10}), &below.GetGameObject()) << "an inactive object";
  below.GetGameObject().SetActive(false);
  EXPECT_EQ(Hit({10, 10}), nullptr);
  below.GetGameObject().SetActive(true);
  above.GetGameObject().SetActive(true);

  auto& group = above.GetGameObject().AddComponent<CanvasGroup>();
  group.alpha = 0.0f;
  ui.UpdateLayout();
  EXPECT_EQ(Hit({10, 10}), &above.GetGameObject()) << "an invisible group still blocks";
  group.blocksRaycasts = false;
  ui.UpdateLayout();
  EXPECT_EQ(Hit({10, 10}), &below.GetGameObject()) << "a group that lets touches through";

  // A group further up that blocks does not undo one below that lets through.
  group.blocksRaycasts = true;
  // This group is above both boxes, so Below is lost as well and the ray finds nothing.
  canvas.AddComponent<CanvasGroup>().blocksRaycasts = false;
  ui.UpdateLayout();
  EXPECT_EQ(Hit({10, 10}), nullptr);
  // Cuts Above off from the canvas group, so its own setting decides. Below has no group of its
  // own and stays out of reach.
  group.ignoreParentGroups = true;
  ui.UpdateLayout();
  EXPECT_EQ(Hit({10, 10}), &above.GetGameObject());
}

TEST_F(UiEvent_, AMaskHidesWhatLiesOutsideItFromTouches) {
  Image& viewport = Box(canvas, "Viewport", 100, 100, 200, 200);
  viewport.GetGameObject().AddComponent<RectMask2D>();
  Image& row = Box(viewport.GetGameObject(), "Row", -50, 50, 400, 50);  // sticks out on both sides
  ui.UpdateLayout();
  EXPECT_EQ(Hit({150, 170}), &row.GetGameObject());
  // The row runs from x 50 to 450 on screen, so 80 and 320 are inside it but outside the mask's
  // 100 to 300.
  EXPECT_EQ(Hit({80, 170}), nullptr);
  EXPECT_EQ(Hit({320, 170}), nullptr);
}

TEST_F(UiEvent_, AWorldSpaceCanvasTakesNoTouches) {
  GameObject& bar = world.CreateObject("Bar");
  // Kept inactive while it is put together, so the canvas does not become active before its render
  // mode is set.
  bar.SetActive(false);
  bar.AddComponent<RectTransform>().SetSizeDelta({4000, 4000});
  bar.AddComponent<Canvas>().renderMode = RenderMode::WorldSpace;
  bar.AddComponent<Image>();
  bar.SetActive(true);
  ui.UpdateLayout();
  EXPECT_EQ(Hit({10, 10}), nullptr);
}

// ---- pointer events ---------------------------------------------------------------

TEST_F(UiEvent_, ATapSendsEnterDownUpClickExit) {
  Image& img = Box(canvas, "Target", 100, 100, 100, 100);
  Log(img.GetGameObject(), "t");
  // The exit comes although the finger does not move: once lifted, the touch is no longer over
  // anything.
  Tap({150, 150});
  EXPECT_EQ(log, (std::vector<std::string>{"t:enter", "t:down", "t:up", "t:click", "t:exit"}));
}

TEST_F(UiEvent_, EventsGoToTheNearestHandlerAboveTheTouchedGraphic) {
  Image& panel = Box(canvas, "Panel", 0, 0, 500, 500);
  Log(panel.GetGameObject(), "panel");
  // Lies on top of Panel at the touched point but has no handler, so the events go up to its
  // parent.
  Image& icon = Box(panel.GetGameObject(), "Icon", 10, 10, 50, 50);
  Tap({20, 20});
  EXPECT_EQ(log, (std::vector<std::string>{"panel:enter", "panel:down", "panel:up", "panel:click",
                                           "panel:exit"}));
  EXPECT_NE(&icon, nullptr);
}

TEST_F(UiEvent_, SlidingAcrossElementsExitsOneAndEntersTheOther) {
  Image& a = Box(canvas, "A", 0, 0, 100, 100);
  Image& b = Box(canvas, "B", 200, 0, 100, 100);
  Log(a.GetGameObject(), "a");
  Log(b.GetGameObject(), "b");
  input.Press(0, {50, 50});
  world.Frame();
  input.Move(0, {250, 50});
  world.Frame();
  input.Release(0, {250, 50});
  world.Frame();
  // The up goes to a, which took the down, not to b under the finger. There is no click because
  // the two ends differ, and lifting the finger also ends the stay on b.
  EXPECT_EQ(log,
            (std::vector<std::string>{"a:enter", "a:down", "a:exit", "b:enter", "a:up", "b:exit"}));
}

TEST_F(UiEvent_, AButtonClicksOnlyWhenDownAndUpAreOnIt) {
  int clicksA = 0;
  int clicksB = 0;
  MakeButton(canvas, "A", 0, 0, 100, 100, &clicksA);
  MakeButton(canvas, "B", 200, 0, 100, 100, &clicksB);

  Tap({50, 50});
  EXPECT_EQ(clicksA, 1);

  // Down on A, up on B: nothing.
  input.Press(0, {50, 50});
  world.Frame();
  input.Move(0, {250, 50});
  world.Frame();
  input.Release(0, {250, 50});
  world.Frame();
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 0);

  // Down on A, out and back again, up on A: a click.
  input.Press(0, {50, 50});
  world.Frame();
  input.Move(0, {250, 50});
  world.Frame();
  // Back on A at another point: the click depends on the element under the finger at both ends,
  // not on the exact position.
  input.Move(0, {60, 50});
  world.Frame();
  input.Release(0, {60, 50});
  world.Frame();
  EXPECT_EQ(clicksA, 2);

  // Down on nothing, up on A: nothing.
  input.Press(0, {150, 500});
  world.Frame();
  // A is entered with the finger already down. The press hit nothing, so there is no pressed
  // element for the release to match.
  input.Move(0, {50, 50});
  world.Frame();
  input.Release(0, {50, 50});
  world.Frame();
  EXPECT_EQ(clicksA, 2);
}

TEST_F(UiEvent_, AButtonThatIsNotInteractableDoesNothingButStillTakesTheTouch) {
  int clicks = 0;
  int below = 0;
  // Made first, so it lies under Button at the same place and would count a touch that fell
  // through.
  MakeButton(canvas, "Below", 0, 0, 100, 100, &below);
  Button& button = MakeButton(canvas, "Button", 0, 0, 100, 100, &clicks);
  button.interactable = false;
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(below, 0);
  EXPECT_EQ(button.currentSelectionState(), SelectionState::Disabled);

  button.interactable = true;
  auto& group = canvas.AddComponent<CanvasGroup>();
  group.interactable = false;
  // Asked right after the group changed, with no frame or layout pass in between, so the answer
  // must take the group into account at once.
  EXPECT_FALSE(button.IsInteractable());
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);

  group.interactable = true;
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvent_, ALabelOnAButtonPassesTheTouchToIt) {
  int clicks = 0;
  Button& button = MakeButton(canvas, "Button", 0, 0, 200, 100, &clicks);
  GameObject& label = button.GetGameObject().CreateChild("Label");
  label.AddComponent<RectTransform>().SetAnchors({0, 0}, {1, 1});
  label.GetComponent<RectTransform>()->SetSizeDelta({0, 0});
  label.AddComponent<Text>().SetText("PLAY");
  ui.UpdateLayout();
  // The ray stops at the label, which handles no clicks; the button gets the tap as the nearest
  // handler above it.
  ASSERT_EQ(Hit({100, 50}), &label);
  Tap({100, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvent_, ButtonListenersCanBeRemovedOneByOneOrAll) {
  int a = 0;
  int b = 0;
  Button& button = MakeButton(canvas, "Button", 0, 0, 100, 100, &a);
  const int id = button.onClick.AddListener([&] { ++b; });
  Tap({50, 50});
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  button.onClick.RemoveListener(id);
  Tap({50, 50});
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 1);
  button.onClick.RemoveAllListeners();
  Tap({50, 50});
  EXPECT_EQ(a, 2);
  EXPECT_EQ(button.onClick.listenerCount(), 0);

  // A listener that removes itself while clicks are handed out.
  int once = 0;
  // Declared before the listener so the lambda can capture it by reference. AddListener's result
  // is stored before the first click reads it.
  int self = 0;
  self = button.onClick.AddListener([&] {
    ++once;
    button.onClick.RemoveListener(self);
  });
  Tap({50, 50});
  Tap({50, 50});
  EXPECT_EQ(once, 1);
}

TEST_F(UiEvent_, AButtonMayHideItsOwnPanelWhenClicked) {
  int below = 0;
  MakeButton(canvas, "Below", 0, 0, 100, 100, &below);
  Image& panel = Box(canvas, "Panel", 0, 0, 500, 500);
  int clicks = 0;
  Button& close = MakeButton(panel.GetGameObject(), "CloseBtn", 0, 0, 100, 100, &clicks);
  // Runs in the middle of the click and turns off the button's own parent, yet the count from
  // MakeButton must still come out at 1.
  close.onClick.AddListener([&] { panel.GetGameObject().SetActive(false); });
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(panel.GetGameObject().activeSelf());
  // The tap that closes the panel is used up by it; the next one finds the panel gone and reaches
  // this button.
  EXPECT_EQ(below, 0);
  Tap({50, 50});
  EXPECT_EQ(below, 1);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvent_, ACancelledTouchLiftsWithoutAClick) {
  int clicks = 0;
  Button& button = MakeButton(canvas, "Button", 0, 0, 100, 100, &clicks);
  input.Press(0, {50, 50});
  world.Frame();
  EXPECT_EQ(button.currentSelectionState(), SelectionState::Pressed);
  // Takes the place of Release: the press ends without a click even though the finger was still on
  // the button.
  input.Cancel(0);
  world.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(button.currentSelectionState(), SelectionState::Normal);
}

TEST_F(UiEvent_, EachTouchIsItsOwnPointer) {
  int left = 0;
  int right = 0;
  MakeButton(canvas, "Left", 0, 0, 100, 100, &left);
  MakeButton(canvas, "Right", 500, 0, 100, 100, &right);
  auto& events = world.Service<EventSystem>();
  input.Press(1, {50, 50});
  input.Press(2, {550, 50});
  world.Frame();
  EXPECT_TRUE(events.IsPointerOverGameObject(1));
  EXPECT_TRUE(events.IsPointerOverGameObject(2));
  EXPECT_FALSE(events.IsPointerOverGameObject(3));
  // Lifting this finger clicks Right, while Left has to wait for the release of touch 1.
  input.Release(2, {550, 50});
  world.Frame();
  EXPECT_EQ(right, 1);
  EXPECT_EQ(left, 0);
  input.Release(1, {50, 50});
  world.Frame();
  EXPECT_EQ(left, 1);
}

TEST_F(UiEvent_, ATouchOffTheInterfaceIsNotOverIt) {
  Box(canvas, "Button", 0, 0, 100, 100);
  input.Press(0, {700, 700});
  world.Frame();
  EXPECT_FALSE(world.Service<EventSystem>().IsPointerOverGameObject(0));
  // The answer follows the finger, so a touch that began off the interface counts as over it once
  // it slides onto the box.
  input.Move(0, {50, 50});
  world.Frame();
  EXPECT_TRUE(world.Service<EventSystem>().IsPointerOverGameObject(0));
}

TEST_F(UiEvent_, ATurnedOffEventSystemLetsNoTouchThrough) {
  int clicks = 0;
  MakeButton(canvas, "Button", 0, 0, 100, 100, &clicks);
  auto& events = world.Service<EventSystem>();
  events.SetEnabled(false);
  Tap({50, 50});
  EXPECT_EQ(clicks, 0);
  // The count ends at 1, not 2: the tap made while the system was off is not made up for later.
  events.SetEnabled(true);
  Tap({50, 50});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiEvent_, AToggleFlipsOnEachClickAndShowsItsMark) {
  Image& back = Box(canvas, "Toggle", 0, 0, 100, 100);
  Image& mark = Box(back.GetGameObject(), "Mark", 10, 10, 20, 20);
  mark.raycastTarget = false;
  auto& toggle = back.GetGameObject().AddComponent<Toggle>();
  toggle.graphic = &mark;
  std::vector<bool> changes;
  toggle.onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
  // Sets the value and shows the mark but adds nothing to changes, so the list starts with the
  // first tap: true to false, then false to true.
  toggle.SetIsOnWithoutNotify(true);
  EXPECT_TRUE(mark.enabled());
  Tap({50, 50});
  EXPECT_FALSE(toggle.isOn());
  EXPECT_FALSE(mark.enabled());
  Tap({50, 50});
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));
  toggle.SetIsOn(true);
  EXPECT_EQ(changes.size(), 2u) << "no change, no call";
}

}  // namespace
}  // namespace engine
