/*
 * Checks the typed event bus and the swipe zone that reports through it. The bus tests register
 * small recording listeners with the static manager, trigger events and read what was written
 * down. The manager works on the listeners of the current world, so the fixtures keep one world
 * current for the whole test. The swipe tests send pointer input through a canvas frame by frame
 * and compare the zone's own callbacks with what arrives on the bus. The last tests check the
 * angle arithmetic alone and need no world.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/VxEvents.h"
#include "game/ui/MMSwipeZone.h"
#include "support/CurrentWorld.h"
#include "support/UiCanvas.h"

namespace game::Korvane::Tools {
namespace {

// Writes down every game event it hears, as "<who>:<event name>".
class GameEventLog : public VxEventListener<VxGameEvent> {
 public:
  GameEventLog(std::vector<std::string>* into, std::string who)
      : log_(into), who_(std::move(who)) {}
  void OnMMEvent(VxGameEvent e) override { log_->push_back(who_ + ":" + e.EventName); }

 private:
  // Borrowed from the fixture and shared by the listeners of a test, so one list shows the order
  // of calls across them. It must outlive the listener.
  std::vector<std::string>* log_;
  std::string who_;
};

// Keeps the events themselves, so that a test can compare their fields and count them.
class SwipeLog : public VxEventListener<VxSwipeEvent> {
 public:
  void OnMMEvent(VxSwipeEvent e) override { heard.push_back(e); }
  std::vector<VxSwipeEvent> heard;
};

// Listeners are locals of the test bodies, so they are destroyed before the log and the world,
// including those that never stopped listening.
class VxEventsTest : public ::testing::Test {
 protected:
  testing_support::CurrentWorld world;
  std::vector<std::string> log;
};

TEST_F(VxEventsTest, ListenersHearTheirTypeInOrderAndOnceHoweverOftenAdded) {
  GameEventLog first(&log, "first");
  GameEventLog second(&log, "second");
  EventRegister::MMEventStartListening(first);
  EventRegister::MMEventStartListening(second);
  // The second registration must not move the listener to the back either: the log below still has
  // first ahead of second.
  VxEventManager::AddListener<VxGameEvent>(&first);  // again: still once
  SwipeLog swipes;
  EventRegister::MMEventStartListening(swipes);

  VxEventManager::TriggerEvent(VxGameEvent("Boom"));
  EXPECT_EQ(log, (std::vector<std::string>{"first:Boom", "second:Boom"}));
  EXPECT_TRUE(swipes.heard.empty()) << "another type's listener";

  ASSERT_TRUE(EventRegister::MMEventStopListening(first));
  VxEventManager::TriggerEvent(VxGameEvent("Again"));
  EXPECT_EQ(log.back(), "second:Again");
  // Two entries from the first event and one from the second, so the removed listener added
  // nothing.
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FALSE(VxEventManager::SubscriptionExists(typeid(VxGameEvent), &first));
  EXPECT_TRUE(VxEventManager::SubscriptionExists(typeid(VxGameEvent), &second));
}

TEST_F(VxEventsTest, RemovingWhatIsNotThereIsAnErrorThatChangesNothing) {
  engine::LogCapture capture;
  GameEventLog listener(&log, "a");
  GameEventLog stranger(&log, "b");
  const std::string typeName = "game::Korvane::Tools::VxGameEvent";

  // Nobody listens to this type yet, which is a different error from the one below, where the type
  // is known but this receiver is not among its listeners. Both return false.
  EXPECT_FALSE(VxEventManager::RemoveListener<VxGameEvent>(&listener));
  EXPECT_TRUE(
      capture.Contains("Removing listener \"game::Korvane::Tools::(anonymous namespace)::"
                       "GameEventLog\", but the event type \"" +
                       typeName + "\" isn't registered."))
      << ::testing::PrintToString(capture.Texts());

  EventRegister::MMEventStartListening(listener);
  EXPECT_FALSE(VxEventManager::RemoveListener<VxGameEvent>(&stranger));
  EXPECT_TRUE(capture.Contains(
      "Removing listener, but the supplied receiver isn't subscribed to event type \"" + typeName +
      "\"."));
  VxEventManager::TriggerEvent(VxGameEvent("Still"));
  EXPECT_EQ(log, std::vector<std::string>{"a:Still"});

  // The last listener gone, the type is no longer registered at all.
  EXPECT_TRUE(VxEventManager::RemoveListener<VxGameEvent>(&listener));
  // The entry for the type is erased along with its last listener, not left behind empty. That is
  // why the next removal reports an unregistered type again.
  EXPECT_EQ(VxEventManager::_subscribersList()->count(typeid(VxGameEvent)), 0u);
  // The same text was already logged at the start of the test, so without clearing the count below
  // would be 2.
  capture.Clear();
  EXPECT_FALSE(VxEventManager::RemoveListener<VxGameEvent>(&listener));
  EXPECT_EQ(capture.Count("Removing listener \"game::Korvane::Tools::(anonymous namespace)::"
                          "GameEventLog\", but the event type \"" +
                          typeName + "\" isn't registered."),
            1);
}

TEST_F(VxEventsTest, AListenerDestroyedWithoutLeavingIsNeverCalled) {
  auto gone = std::make_unique<GameEventLog>(&log, "gone");
  GameEventLog stays(&log, "stays");
  EventRegister::MMEventStartListening(*gone);
  EventRegister::MMEventStartListening(stays);
  // Taken before the reset, after which get would return null. The address serves only as a key
  // for the lookup and is not followed.
  const VxEventListenerBase* goneAddress = gone.get();
  gone.reset();
  VxEventManager::TriggerEvent(VxGameEvent("After"));
  EXPECT_EQ(log, std::vector<std::string>{"stays:After"});
  EXPECT_FALSE(VxEventManager::SubscriptionExists(typeid(VxGameEvent), goneAddress));
}

TEST_F(VxEventsTest, EachWorldHasItsOwnListeners) {
  GameEventLog listener(&log, "here");
  EventRegister::MMEventStartListening(listener);
  {
    // The trigger names no world, so it goes to whichever is current. The scope is declared after
    // the world it points at and therefore ends first, while that world still exists.
    engine::World other;
    engine::World::Scope inOther(other);
    VxEventManager::TriggerEvent(VxGameEvent("There"));
  }
  EXPECT_TRUE(log.empty());
}

// ---- the swipe zone ------------------------------------------------------------

// A zone covering the whole 1080 x 1920 screen, and what it reports.
class SwipeZoneTest : public ::testing::Test {
 protected:
  SwipeZoneTest() {
    engine::GameObject& canvas = testing_support::MakeCanvas(*world);
    engine::GameObject& area = canvas.CreateChild("Zone");
    auto& rect = area.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the zone over its whole parent. The
    // image is fully transparent, yet the zone still has to receive the gestures.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({0, 0});
    area.AddComponent<engine::Image>().SetAlpha(0.0f);
    zone = &area.AddComponent<MMSwipeZone>();
    zone->ZoneSwiped.AddListener([this](const VxSwipeEvent& e) { zoneSwipes.push_back(e); });
    zone->ZonePressed.AddListener([this] { ++presses; });
    EventRegister::MMEventStartListening(bus);
    // Gives the new objects one frame before the first press arrives.
    world->Frame();
  }
  // The body runs before the members are destroyed, so the world and the listener both still exist
  // when the listener is removed.
  ~SwipeZoneTest() override { VxEventManager::RemoveListener<VxSwipeEvent>(&bus); }

  // Press, move and release each get a frame of their own. The additional frame at the end would
  // also bring out a report that came late or twice.
  void Drag(glm::vec2 from, glm::vec2 to) {
    input.Press(0, from);
    world->Frame();
    input.Move(0, to);
    world->Frame();
    input.Release(0, to);
    world->Frame();
    world->Frame();
  }

  // Must stay ahead of input, whose initialiser already uses the world.
  testing_support::CurrentWorld world;
  engine::Input& input = world->Service<engine::Input>();
  MMSwipeZone* zone = nullptr;
  SwipeLog bus;
  std::vector<VxSwipeEvent> zoneSwipes;
  int presses = 0;
};

TEST_F(SwipeZoneTest, AReleaseIsASwipeAPressOrNeitherByItsDistance) {
  struct Case {
    glm::vec2 move;
    bool swipe;
    VxPossibleSwipeDirections direction;
    float angle;
    bool press;
  };
  // The rows sit close to the limits. A length of 51 is a swipe but exactly 50 is not; 5 is a
  // press but exactly 10 is not. Lengths 10, 30 and 50 give neither. The move {70, -70} lies on
  // the boundary at 315 degrees and counts as Right.
  const Case cases[] = {
      {{0, 60}, true, VxPossibleSwipeDirections::Up, 90.0f, false},
      {{-80, 0}, true, VxPossibleSwipeDirections::Left, 180.0f, false},
      {{0, -51}, true, VxPossibleSwipeDirections::Down, 270.0f, false},
      {{70, -70}, true, VxPossibleSwipeDirections::Right, 315.0f, false},
      {{5, 0}, false, {}, 0.0f, true},
      {{0, 0}, false, {}, 0.0f, true},
      {{10, 0}, false, {}, 0.0f, false},
      {{0, 30}, false, {}, 0.0f, false},
      {{50, 0}, false, {}, 0.0f, false},
  };
  const glm::vec2 from{500, 900};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.move.x, c.move.y}));
    // All cases share one zone and one set of records, so what the previous gesture left has to go
    // first.
    bus.heard.clear();
    zoneSwipes.clear();
    presses = 0;
    Drag(from, from + c.move);
    // Asserted, not just expected, because the first element of both lists is read below.
    ASSERT_EQ(zoneSwipes.size(), c.swipe ? 1u : 0u) << "one gesture, one swipe at most";
    ASSERT_EQ(bus.heard.size(), zoneSwipes.size());
    EXPECT_EQ(presses, c.press ? 1 : 0);
    if (!c.swipe) continue;
    const VxSwipeEvent& e = zoneSwipes[0];
    EXPECT_EQ(e.SwipeDirection, c.direction);
    EXPECT_NEAR(e.SwipeAngle, c.angle, 1e-3f);
    EXPECT_NEAR(e.SwipeLength, std::hypot(c.move.x, c.move.y), 1e-3f);
    EXPECT_EQ(e.SwipeOrigin, from);
    EXPECT_EQ(e.SwipeDestination, from + c.move);
    EXPECT_EQ(bus.heard[0].SwipeDirection, c.direction);
  }
}

TEST_F(SwipeZoneTest, InMouseModeOnlyPressAndReleaseCount) {
  zone->MouseMode = true;
  // A move of 100 upwards, well past the swipe length, must still give exactly one swipe.
  Drag({500, 900}, {500, 1000});
  ASSERT_EQ(zoneSwipes.size(), 1u);
  EXPECT_EQ(zoneSwipes[0].SwipeDirection, VxPossibleSwipeDirections::Up);
}

TEST(SwipeDirection, TheBoundaryAnglesBelongToTheDirectionAbove) {
  const MMSwipeZone zone;
  // Each direction includes its lower bound and excludes its upper one, so 45 is already Up and
  // 44.99 still Right. Above means the next larger angle. Right is the one range that wraps
  // around, from 315 through 0 to just below 45.
  const std::pair<float, VxPossibleSwipeDirections> cases[] = {
      {0.0f, VxPossibleSwipeDirections::Right},   {44.99f, VxPossibleSwipeDirections::Right},
      {45.0f, VxPossibleSwipeDirections::Up},     {134.99f, VxPossibleSwipeDirections::Up},
      {135.0f, VxPossibleSwipeDirections::Left},  {224.99f, VxPossibleSwipeDirections::Left},
      {225.0f, VxPossibleSwipeDirections::Down},  {314.99f, VxPossibleSwipeDirections::Down},
      {315.0f, VxPossibleSwipeDirections::Right}, {359.99f, VxPossibleSwipeDirections::Right},
  };
  for (const auto& [angle, direction] : cases)
    EXPECT_EQ(zone.AngleToSwipeDirection(angle), direction) << angle;
}

TEST(SwipeDirection, AnglesRunCounterClockwiseFromTheRight) {
  EXPECT_FLOAT_EQ(MMSwipeZone::SwipeAngleOf({3, 0}), 0.0f);
  EXPECT_FLOAT_EQ(MMSwipeZone::SwipeAngleOf({0, 3}), 90.0f);
  EXPECT_FLOAT_EQ(MMSwipeZone::SwipeAngleOf({-3, 0}), 180.0f);
  // Angles run from 0 upwards without negative values: straight down is 270, where atan2 alone
  // would give -90. A move of no length has no direction and yields 0.
  EXPECT_FLOAT_EQ(MMSwipeZone::SwipeAngleOf({0, -3}), 270.0f);
  EXPECT_FLOAT_EQ(MMSwipeZone::SwipeAngleOf({0, 0}), 0.0f);
}

}  // namespace
}  // namespace game::Korvane::Tools
