/*
 * Pins down the order in which a World calls its components, using Recorder components that append
 * "name:event" to a shared list. Creating, enabling and disabling happen at once inside the call
 * that causes them, while the first start, the updates and the removal of destroyed objects happen
 * inside world.Frame(). Tests set up objects, empty the list with Take(), act, and compare what
 * was recorded since. Later tests cover copying, searching, scenes, time, services and layer
 * names.
 */
#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "support/Recorder.h"

namespace engine {
namespace {

using testing_support::Events;
using testing_support::Recorder;

class LifeCycle : public ::testing::Test {
 protected:
  Events events;  // declared first: the world's teardown still records into it
  World world{std::make_unique<VirtualClock>(0.02)};  // one fixed step per frame

  // On an active object the create and enable events are recorded inside AddComponent, before
  // recordUpdates is set. The flag only concerns the fixed, update and late events, so setting it
  // afterwards loses nothing.
  Recorder& Add(GameObject& o, const std::string& name, bool updates = false) {
    auto& r = o.AddComponent<Recorder>(&events, name);
    r.recordUpdates = updates;
    return r;
  }
  // Hands over the list and leaves it empty, so each comparison covers just what happened since
  // the last Take().
  Events Take() { return std::exchange(events, {}); }
};

TEST_F(LifeCycle, OneFrameRunsStepsInOrder) {
  auto& o = world.CreateObject("o");
  Add(o, "a", true);
  EXPECT_EQ(Take(), (Events{"a:create", "a:enable"}));
  world.Frame();
  // The first run comes after the fixed step of the same frame: a component
  // is only stepped once it has started.
  EXPECT_EQ(Take(), (Events{"a:start", "a:update", "a:late"}));
  world.Frame();
  EXPECT_EQ(Take(), (Events{"a:fixed", "a:update", "a:late"}));
}

TEST_F(LifeCycle, AComponentMarkedForDestructionBeforeItsFirstRunNeverRunsIt) {
  auto& parent = world.CreateObject("parent");
  Add(parent.CreateChild("child"), "c");
  auto& own = world.CreateObject("own");
  auto& alone = Add(own, "alone");
  Take();
  world.Destroy(parent);  // the object above it
  world.Destroy(alone);   // the component itself
  world.Frame();
  // The component marked on its own goes before the one under the marked object, although the
  // object was marked first. No start appears: the marks keep both from their first run.
  EXPECT_EQ(Take(), (Events{"alone:disable", "alone:destroy", "c:disable", "c:destroy"}));
}

TEST_F(LifeCycle, CreationOnInactiveObjectWaitsForActivation) {
  auto& o = world.CreateObject("o");
  // Switched off before the component is added, so even its create event is held back, not just
  // enable and start.
  o.SetActive(false);
  auto& r = Add(o, "a");
  EXPECT_TRUE(Take().empty());
  world.Frame();
  EXPECT_TRUE(Take().empty());
  // Activation delivers create and enable at once, with no frame in between; start still waits for
  // the next frame.
  o.SetActive(true);
  EXPECT_EQ(Take(), (Events{"a:create", "a:enable"}));
  world.Frame();
  EXPECT_EQ(Take(), (Events{"a:start"}));
  EXPECT_TRUE(r.IsStarted());
}

TEST_F(LifeCycle, DeactivatingAParentDisablesTheSubtreeAndStartRunsOnce) {
  auto& parent = world.CreateObject("parent");
  auto& child = parent.CreateChild("child");
  auto& grandchild = child.CreateChild("grandchild");
  Add(parent, "p");
  Add(grandchild, "g");
  world.Frame();
  Take();

  parent.SetActive(false);
  // activeInHierarchy takes the parents into account, activeSelf is the object's own flag and
  // stays as it was. That is how the grandchild comes back by itself below.
  EXPECT_FALSE(grandchild.activeInHierarchy());
  EXPECT_TRUE(grandchild.activeSelf());
  EXPECT_EQ(Take(), (Events{"p:disable", "g:disable"}));
  parent.SetActive(true);
  EXPECT_EQ(Take(), (Events{"p:enable", "g:enable"}));
  world.Frame();
  EXPECT_TRUE(Take().empty()) << "first run must not repeat";

  // A child switched off on its own stays off when the parent comes back.
  child.SetActive(false);
  parent.SetActive(false);
  parent.SetActive(true);
  // The first event belongs to the child's own switch. The grandchild is already off when the
  // parent goes, so it is neither disabled a second time nor enabled with the parent.
  EXPECT_EQ(Take(), (Events{"g:disable", "p:disable", "p:enable"}));
}

TEST_F(LifeCycle, DeactivatingAParentInTheMiddleOfAFrameStopsLaterUpdates) {
  auto& first = world.CreateObject("first");
  auto& second = world.CreateObject("second");
  auto& a = Add(first, "a", true);
  Add(second, "b", true);
  world.Frame();
  Take();
  a.onUpdate = [&](Recorder& self) {
    second.SetActive(false);
    self.onUpdate = nullptr;
  };
  world.Frame();
  // b had its fixed step before a's update switched it off. Its disable is recorded in the middle
  // of the update pass, and its update and late update are dropped in the same frame.
  EXPECT_EQ(Take(), (Events{"a:fixed", "b:fixed", "a:update", "b:disable", "a:late"}));
  second.SetActive(true);
  world.Frame();
  // b:enable comes from SetActive, ahead of the frame. There is no second b:start, so b takes part
  // in the fixed step straight away.
  EXPECT_EQ(Take(),
            (Events{"b:enable", "a:fixed", "b:fixed", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(LifeCycle, ComponentFlagAndStartBeforeFirstUpdate) {
  auto& o = world.CreateObject("o");
  auto& r = Add(o, "a", true);
  // Being disabled does not undo the creation: create and enable have run already, and only the
  // start is put off.
  r.SetEnabled(false);
  EXPECT_EQ(Take(), (Events{"a:create", "a:enable", "a:disable"}));
  world.Frame();
  EXPECT_TRUE(Take().empty()) << "a disabled component neither starts nor updates";
  r.SetEnabled(true);
  world.Frame();
  EXPECT_EQ(Take(), (Events{"a:enable", "a:start", "a:update", "a:late"}));
}

TEST_F(LifeCycle, ComponentsEnabledDuringUpdateStartNextFrame) {
  auto& o = world.CreateObject("o");
  auto& a = Add(o, "a", true);
  world.Frame();
  Take();
  a.onUpdate = [&](Recorder& self) {
    Add(self.GetGameObject(), "b", true);
    self.onUpdate = nullptr;
  };
  world.Frame();
  // b is created and enabled on the spot, but having no start yet it gets neither update nor late
  // update in this frame.
  EXPECT_EQ(Take(), (Events{"a:fixed", "a:update", "b:create", "b:enable", "a:late"}));
  world.Frame();
  // Starts run before the update pass, so b starts ahead of a's update. The fixed step came
  // earlier still, which is why b has none in this frame.
  EXPECT_EQ(Take(), (Events{"a:fixed", "b:start", "a:update", "b:update", "a:late", "b:late"}));
}

TEST_F(LifeCycle, DestroyIsDeferredToTheEndOfTheFrame) {
  auto& o = world.CreateObject("o");
  auto& child = o.CreateChild("child");
  auto& a = Add(o, "a", true);
  Add(child, "c");
  world.Frame();
  Take();
  // Handles turn false once their target is destroyed, so they can be asked after the frame, when
  // the plain references o and a must no longer be used.
  Handle<GameObject> handle(o);
  Handle<Recorder> componentHandle(a);
  a.onUpdate = [&](Recorder& self) {
    self.GetWorld().Destroy(self.GetGameObject());
    EXPECT_TRUE(handle) << "still there until the frame ends";
  };
  world.Frame();
  // The object still gets its late update after being marked. Then the whole subtree is disabled,
  // parent before child, and only after that is anything destroyed.
  EXPECT_EQ(Take(), (Events{"a:fixed", "a:update", "a:late", "a:disable", "c:disable", "a:destroy",
                            "c:destroy"}));
  EXPECT_FALSE(handle);
  EXPECT_FALSE(componentHandle);
  EXPECT_EQ(world.GetActiveScene().RootCount(), 0);
}

TEST_F(LifeCycle, DelayedDestroyWaitsForGameTime) {
  auto& o = world.CreateObject("o");
  Handle<GameObject> handle(o);
  world.Destroy(o, 0.1f);
  world.Frames(4);  // 0.08 s
  EXPECT_TRUE(handle);
  world.SetTimeScale(0.0f);
  // Ten frames are 0.2 s on the clock, twice the delay, but at a time scale of 0 they add nothing
  // to game time.
  world.Frames(10);
  EXPECT_TRUE(handle) << "game time stands still";
  world.SetTimeScale(1.0f);
  world.Frame();  // 0.10 s
  EXPECT_FALSE(handle);
}

TEST_F(LifeCycle, DestroyingAComponentKeepsItsObject) {
  auto& o = world.CreateObject("o");
  auto& a = Add(o, "a");
  Add(o, "b");
  world.Frame();
  Take();
  world.Destroy(a);
  world.Frame();
  EXPECT_EQ(Take(), (Events{"a:disable", "a:destroy"}));
  // The removed component no longer counts, and the lookup by type now finds the remaining one.
  EXPECT_EQ(o.ComponentCount(), 1);
  EXPECT_EQ(o.GetComponent<Recorder>()->name, "b");
}

TEST_F(LifeCycle, ApplicationEventsAndQuitTearDown) {
  auto& o = world.CreateObject("o");
  auto& off = world.CreateObject("off");
  Add(o, "a");
  off.SetActive(false);
  Add(off, "b");
  Take();
  // Focus, pause and quit reach the components directly, without a frame, and the quit also
  // disables and destroys them.
  world.SendApplicationFocus(false);
  world.SendApplicationPause(true);
  world.Quit();
  EXPECT_EQ(Take(), (Events{"a:blur", "a:pause", "a:quit", "a:disable", "a:destroy"}))
      << "the never-created component on the inactive object gets nothing";
  EXPECT_TRUE(world.HasQuit());
}

TEST_F(LifeCycle, InstantiateCopiesTheTreeAndRunsItsLifeCycle) {
  auto& original = world.CreateObject("soldier");
  original.SetTag("Enemy");
  original.SetLayer(9);
  original.GetTransform().SetLocalPosition({1, 2, 3});
  auto& arm = original.CreateChild("arm");
  auto& hand = arm.CreateChild("hand");
  // Switched off before the component is added, so "h" is never created on the original either;
  // the copy has to carry over that state.
  hand.SetActive(false);
  Add(original, "s").recordUpdates = false;
  Add(hand, "h");
  Take();

  GameObject& copy = world.Instantiate(original);
  EXPECT_EQ(Take(), (Events{"s:create", "s:enable"})) << "the inactive hand waits";
  EXPECT_NE(&copy, &original);
  EXPECT_EQ(copy.GetName(), "soldier");
  EXPECT_EQ(copy.GetTag(), "Enemy");
  EXPECT_EQ(copy.GetLayer(), 9);
  EXPECT_EQ(copy.GetTransform().position(), glm::vec3(1, 2, 3));
  GameObject* copiedHand = copy.FindChild("arm/hand");
  // The checks below follow this pointer, so the test must stop here if the copy has no such
  // child.
  ASSERT_NE(copiedHand, nullptr);
  EXPECT_FALSE(copiedHand->activeSelf());
  ASSERT_NE(copiedHand->GetComponent<Recorder>(), nullptr);
  // The copy has a component of its own, attached to the copied hand and not to the original.
  EXPECT_NE(copiedHand->GetComponent<Recorder>(), hand.GetComponent<Recorder>());
  EXPECT_EQ(&copiedHand->GetComponent<Recorder>()->GetGameObject(), copiedHand);

  // The new parent is itself part of the tree being copied, so the copy ends up inside its own
  // original.
  GameObject& under = world.Instantiate(original, &arm);
  EXPECT_EQ(under.GetParent(), &arm);
  // The local position is taken over as it is, so under a parent the copy need not stand where the
  // original does in the world.
  EXPECT_EQ(under.GetTransform().localPosition(), glm::vec3(1, 2, 3));
}

TEST_F(LifeCycle, FindingComponentsAndChildren) {
  auto& root = world.CreateObject("root");
  auto& a = root.CreateChild("a");
  auto& b = a.CreateChild("b");
  auto& hidden = root.CreateChild("hidden");
  hidden.SetActive(false);
  auto& rb = Add(b, "rb");
  Add(hidden, "rh");

  EXPECT_EQ(root.FindChild("a/b"), &b);
  EXPECT_EQ(root.FindChild("b"), nullptr) << "paths start at direct children";
  EXPECT_EQ(root.FindDescendant("b"), &b);
  EXPECT_EQ(root.FindChild("a/missing"), nullptr);
  // A search in the scene starts with the name of a root object, whereas FindChild leaves out the
  // object it is called on.
  EXPECT_EQ(world.GetActiveScene().Find("root/a/b"), &b);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &rb);
  // The search upwards begins with the object itself, so b finds its own component.
  EXPECT_EQ(b.GetComponentInParent<Recorder>(), &rb);
  std::vector<Recorder*> found;
  // Inactive objects are passed over unless the second argument is true: one component is found
  // here, two below.
  root.GetComponentsInChildren(found);
  EXPECT_EQ(found.size(), 1u);
  found.clear();
  root.GetComponentsInChildren(found, true);
  EXPECT_EQ(found.size(), 2u);
}

TEST_F(LifeCycle, ObjectsKeptAcrossScenesSurviveUnload) {
  Scene& first = world.GetActiveScene();
  auto& keeper = first.CreateObject("keeper");
  auto& child = keeper.CreateChild("child");
  auto& doomed = first.CreateObject("doomed");
  Add(doomed, "d");
  world.KeepAcrossScenes(child);  // moves its whole root
  Take();
  Scene& second = world.CreateScene("Second");
  // The active scene cannot be unloaded, so another one has to take over before the first can go.
  world.SetActiveScene(second);
  EXPECT_TRUE(world.UnloadScene(first));
  // Unloading tears the scene down at once, with no frame needed. The kept tree has already moved
  // to the persistent scene and is left alone.
  EXPECT_EQ(Take(), (Events{"d:disable", "d:destroy"}));
  EXPECT_EQ(keeper.GetScene(), &world.PersistentScene());
  EXPECT_EQ(child.GetScene(), &world.PersistentScene());
  EXPECT_TRUE(keeper.activeInHierarchy());
  EXPECT_FALSE(world.UnloadScene(second)) << "the active scene stays";
}

TEST_F(LifeCycle, FixedStepsFollowAccumulatedGameTime) {
  // The cast holds because the fixture builds its world with a VirtualClock.
  auto& clock = static_cast<VirtualClock&>(world.GetClock());
  auto& o = world.CreateObject("o");
  auto& a = Add(o, "a", true);
  // This frame lets the component start. Fixed steps reach it only from then on, so without it the
  // counts below would fall short.
  world.Frame();
  Take();
  // Uneven frames: 0.05 s holds two steps of 0.02 and leaves 0.01 over.
  clock.SetStep(0.05);
  world.Frame();
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:fixed"), 2);
  Take();
  clock.SetStep(0.01);
  world.Frame();  // 0.01 + 0.01 left over = one step
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:fixed"), 1);
  Take();
  // Slow motion: the game shortens the step with the scale.
  world.SetTimeScale(0.5f);
  world.SetFixedDeltaTime(0.01f);
  clock.SetStep(0.02);
  // 0.02 s on the clock at half speed is 0.01 s of game time, which is exactly one of the
  // shortened steps.
  world.Frame();
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:fixed"), 1);
  EXPECT_FLOAT_EQ(world.GetTime().deltaTime, 0.01f);
  EXPECT_FLOAT_EQ(world.GetTime().unscaledDeltaTime, 0.02f);
  (void)a;
}

TEST_F(LifeCycle, OneFramesDeltaIsCapped) {
  auto& clock = static_cast<VirtualClock&>(world.GetClock());
  // Comes on top of the usual step, for one frame: 5 + 0.02 = 5.02 s. The unscaled delta shows all
  // of it, while deltaTime stops at the maximum, so a long hang does not become one huge step.
  clock.AddToNextFrame(5.0);
  world.Frame();
  EXPECT_FLOAT_EQ(world.GetTime().deltaTime, world.GetTime().maximumDeltaTime);
  EXPECT_NEAR(world.GetTime().unscaledDeltaTime, 5.02, 1e-5);
  EXPECT_EQ(world.GetTime().frameCount, 1u);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A service is constructed from the world it belongs to, which is why the constructor takes one
// even though it makes no use of it.
struct Counter : WorldService {
  explicit Counter(World&) {}
  int value = 0;
};

TEST(WorldServices, MadeOnFirstUseAndSharedAfterwards) {
  World world;
  // FindService only looks and never creates, so it gives null until Service has been called once.
  EXPECT_EQ(world.FindService<Counter>(), nullptr);
  world.Service<Counter>().value = 3;
  EXPECT_EQ(world.Service<Counter>().value, 3);
  EXPECT_EQ(world.FindService<Counter>(), &world.Service<Counter>());
}

TEST(LayerNames, NamesAndMasksBelongToTheWorld) {
  World world;
  // The static Layers functions work on the current world, and this scope makes it the one above
  // for the rest of the test.
  const World::Scope current(world);
  EXPECT_EQ(Layers::NameToLayer("Default"), 0);
  EXPECT_EQ(Layers::NameToLayer("Nothing"), -1);
  Layers::SetName(12, "Testing");
  EXPECT_EQ(Layers::LayerToName(12), "Testing");
  // An unknown name adds no bit: the mask is 1 + 4096 = 4097.
  EXPECT_EQ(Layers::GetMask({"Default", "Testing", "Nothing"}), (1u << 0) | (1u << 12));
  // Another world keeps the engine's names only.
  World other;
  // Asked directly, since the scope still has the first world as the current one.
  EXPECT_EQ(other.GetLayerNames().NameToLayer("Testing"), -1);
  EXPECT_EQ(other.GetLayerNames().NameToLayer("UI"), Layers::kUI);
}

}  // namespace
}  // namespace engine
