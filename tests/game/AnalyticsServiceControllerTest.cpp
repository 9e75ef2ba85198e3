/*
 * Drives the analytics controller through a dependency check that succeeds, fails, stays pending
 * or outlives the controller, and judges the result by the lines found in a temporary file. A test
 * calls Make first, which installs the service, keeps a raw pointer to it and creates the
 * controller. StartAnalytics then begins the check. Its outcome comes from another thread, so the
 * tests wait for it with FramesUntil instead of a fixed number of frames, and read the file back
 * with Events.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/OutsideServices.h"
#include "game/services/AnalyticsServiceController.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// The controller with a local analytics service whose check outcome the
// test chooses, writing to a temporary file.
class AnalyticsServiceControllerTest : public ::testing::Test {
 protected:
  AnalyticsServiceController& Make(engine::DependencyCheck check) {
    auto analytics =
        std::make_unique<engine::LocalAnalytics>(engine::LocalAnalyticsSettings{file, check});
    // Taken before the move below, which leaves the unique_ptr empty; from then on the tests reach
    // the service through this pointer without owning it.
    local = analytics.get();
    world.Service<engine::OutsideServices>().UseAnalytics(std::move(analytics));
    auto& controller =
        world.CreateObject("AnalyticsServiceController").AddComponent<AnalyticsServiceController>();
    world.Frame();
    return controller;
  }
  // Runs frames until `done` holds. The worker thread needs the processor
  // for a moment, so each frame yields; the real-time bound only stops a
  // broken build from hanging and is not what the tests check.
  bool FramesUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The condition is tested before the deadline and before a frame runs, so one that already
    // holds returns true at once. False means only that the time ran out.
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      world.Frame();
      std::this_thread::yield();
    }
    return true;
  }
  // Reads the whole file afresh on each call, one JSON document per line. If the file does not
  // exist the stream fails to open and the result is empty; a malformed line makes parse throw,
  // which fails the test.
  std::vector<nlohmann::json> Events() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  // Declaration order matters: the file path is built from the folder, and members are destroyed
  // in reverse, so the world goes before the folder its service writes into.
  testing_support::TempFolder folder{"analytics-door"};
  std::filesystem::path file = folder / "analytics.jsonl";
  engine::World world{std::make_unique<engine::VirtualClock>()};
  engine::LocalAnalytics* local = nullptr;
};

TEST_F(AnalyticsServiceControllerTest, EventsAreDroppedUntilTheCheckSucceedsAndWrittenAfter) {
  AnalyticsServiceController& analytics = Make(engine::DependencyCheck::Delayed);
  analytics.LogEvent("POPUP_RATE_SHOW");
  analytics.StartAnalytics();
  world.Frames(30);
  EXPECT_FALSE(analytics.IsReady()) << "the check has not completed";
  analytics.LogEvent("ENTER_LEVEL_1_Difficulty_0");
  analytics.LogEvent("UPGRADE_SMG_Harrier_2", "source", "armory");
  EXPECT_TRUE(Events().empty());

  // Until this call the delayed check has no outcome, however many frames run.
  local->FinishDelayedChecks(engine::DependencyStatus::Available);
  ASSERT_TRUE(FramesUntil([&] { return analytics.IsReady(); }));
  EXPECT_TRUE(local->CollectionEnabled());
  analytics.LogEvent("COMPLETE_1_Difficulty_0_2");
  analytics.LogEvent("REWARD_GET_item_3", "item", "Cash");

  // Five events were logged in all, three before the controller was ready and two after; only the
  // last two may be in the file.
  const auto events = Events();
  ASSERT_EQ(events.size(), 2u) << "nothing from before was queued";
  EXPECT_EQ(events[0]["event"], "COMPLETE_1_Difficulty_0_2");
  EXPECT_TRUE(events[0]["params"].empty());
  EXPECT_EQ(events[1]["event"], "REWARD_GET_item_3");
  EXPECT_EQ(events[1]["params"].dump(), R"({"item":"Cash"})");
}

TEST_F(AnalyticsServiceControllerTest, AnAvailableServiceBecomesReadyOnItsOwn) {
  AnalyticsServiceController& analytics = Make(engine::DependencyCheck::Available);
  EXPECT_FALSE(analytics.IsReady()) << "not before the check is started";
  analytics.StartAnalytics();
  ASSERT_TRUE(FramesUntil([&] { return analytics.IsReady(); }));
  analytics.LogEvent("FAIL_4_Difficulty_1_2");
  ASSERT_EQ(Events().size(), 1u);
}

TEST_F(AnalyticsServiceControllerTest, AnUnavailableServiceStaysNotReadyAndSaysWhy) {
  AnalyticsServiceController& analytics = Make(engine::DependencyCheck::Unavailable);
  engine::LogCapture log;
  analytics.StartAnalytics();
  // The check ends on the service's own thread: its outcome reaches the
  // controller some frames later.
  ASSERT_TRUE(FramesUntil([&] { return !log.Texts().empty(); }));
  // A few more frames give a late change of state or a second message the chance to show before
  // the checks below.
  world.Frames(3);
  // Collection in the service and readiness of the controller are separate: here the first is on
  // while the second stays false.
  EXPECT_TRUE(local->CollectionEnabled());
  EXPECT_FALSE(analytics.IsReady());
  analytics.LogEvent("ENTER_LEVEL_1_Difficulty_0");
  EXPECT_TRUE(Events().empty());
  EXPECT_EQ(log.Texts(),
            std::vector<std::string>{"Could not resolve all analytics dependencies: Unavailable"});
  // Events that go to the service directly are collected all the same.
  local->LogEvent("SHOW_REWARDED");
  // One line, not two: the controller dropped its event, and the direct one was written.
  EXPECT_EQ(Events().size(), 1u);
}

TEST_F(AnalyticsServiceControllerTest, AControllerGoneBeforeTheCheckEndsIsNoHarm) {
  AnalyticsServiceController& analytics = Make(engine::DependencyCheck::Delayed);
  analytics.StartAnalytics();
  // The frame after Destroy lets the controller go before the check is given its outcome.
  world.Destroy(analytics.GetGameObject());
  world.Frame();
  local->FinishDelayedChecks(engine::DependencyStatus::Available);
  EXPECT_TRUE(FramesUntil([&] { return local->CollectionEnabled(); }));
}

TEST_F(AnalyticsServiceControllerTest, OneControllerLivesAcrossScenes) {
  AnalyticsServiceController& first = Make(engine::DependencyCheck::Available);
  // Make has already run a frame with the first controller, so this one arrives second and must
  // not replace it as the instance.
  world.CreateObject("Second").AddComponent<AnalyticsServiceController>();
  world.Frame();
  EXPECT_EQ(AnalyticsServiceController::Instance(), &first);
  EXPECT_EQ(first.GetGameObject().GetScene(), &world.PersistentScene());
}

}  // namespace
}  // namespace game
