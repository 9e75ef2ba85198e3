#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/OutsideServices.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  // The parser throws on a malformed line, so a half-written event fails the test that reads it.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Waits for a worker's answer; the bound only keeps a broken build from
// hanging, it is not what the tests measure.
template <typename T>
bool Arrives(std::future<T>& answer) {
  return answer.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
}

class LocalAnalyticsTest : public ::testing::Test {
 protected:
  testing_support::TempFolder folder{"analytics"};
  fs::path file = folder / "events.jsonl";
};

TEST_F(LocalAnalyticsTest, TheCheckCompletesOnAWorkerThreadWithTheSetOutcome) {
  // Pairs the outcome set in the settings with the status that the callback must then report.
  for (const auto& [check, expected] :
       {std::pair{DependencyCheck::Available, DependencyStatus::Available},
        std::pair{DependencyCheck::Unavailable, DependencyStatus::Unavailable}}) {
    // The promise outlives the service, which joins its worker.
    std::promise<std::pair<DependencyStatus, std::thread::id>> done;
    auto answer = done.get_future();
    LocalAnalytics analytics({file, check});
    analytics.CheckDependenciesAsync([&](DependencyStatus status) {
      // Records the thread from inside the callback; asking after the wait would give the test's
      // own thread.
      done.set_value({status, std::this_thread::get_id()});
    });
    ASSERT_TRUE(Arrives(answer));
    const auto [status, thread] = answer.get();
    EXPECT_EQ(status, expected);
    EXPECT_NE(thread, std::this_thread::get_id());
  }
}

TEST_F(LocalAnalyticsTest, ADelayedCheckWaitsForItsOutcome) {
  // Atomic because the callback writes it on the worker while the test reads it on its own thread.
  std::atomic<bool> called{false};
  std::promise<DependencyStatus> done;
  auto answer = done.get_future();
  LocalAnalytics analytics({file, DependencyCheck::Delayed});
  analytics.CheckDependenciesAsync([&](DependencyStatus status) {
    called = true;
    done.set_value(status);
  });
  // The worker is held until the outcome is given, so nothing can have run.
  EXPECT_FALSE(called);
  // Releases the held worker; without this call the wait below would run into its time limit.
  analytics.FinishDelayedChecks(DependencyStatus::Available);
  ASSERT_TRUE(Arrives(answer));
  EXPECT_EQ(answer.get(), DependencyStatus::Available);
}

TEST_F(LocalAnalyticsTest, ACheckStillWaitingWhenTheServiceGoesIsAbandoned) {
  // Declared outside the block so that it outlives the service whose worker could still write to
  // it.
  std::atomic<bool> called{false};
  {
    LocalAnalytics analytics({file, DependencyCheck::Delayed});
    analytics.CheckDependenciesAsync([&](DependencyStatus) { called = true; });
  }
  // Read after the service has been destroyed, when no callback can arrive any more.
  EXPECT_FALSE(called);
}

TEST_F(LocalAnalyticsTest, EventsAreJsonLinesOnceCollectionIsOn) {
  LocalAnalytics analytics({file, DependencyCheck::Available});
  // The event is lost, not stored for later: it is missing from the two lines read back below.
  analytics.LogEvent("DROPPED");
  EXPECT_FALSE(fs::exists(file)) << "collection starts off";
  analytics.SetCollectionEnabled(true);
  analytics.LogEvent("ENTER_LEVEL_3_Difficulty_1");
  // The values are spelled with exact types so that text, a 64-bit integer and a double each keep
  // their kind. In the JSON they must come back as a quoted text, 3 and 0.25.
  const AnalyticsParameter parameters[] = {
      {"ad_platform", std::string("Applovin")}, {"count", std::int64_t{3}}, {"value", 0.25}};
  analytics.LogEvent("ad_impression", parameters);
  analytics.SetCollectionEnabled(false);
  analytics.LogEvent("DROPPED");

  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 2u);
  // Counts the two events that reached the file; those logged before and after collection was on
  // leave no mark.
  EXPECT_EQ(analytics.EventsWritten(), 2);
  EXPECT_EQ(lines[0]["event"], "ENTER_LEVEL_3_Difficulty_1");
  // An event without parameters still carries an empty object, so readers need not handle a
  // missing key.
  EXPECT_TRUE(lines[0]["params"].is_object() && lines[0]["params"].empty());
  EXPECT_TRUE(lines[0]["time"].is_number());
  EXPECT_EQ(lines[1]["event"], "ad_impression");
  EXPECT_EQ(lines[1]["params"].dump(), R"({"ad_platform":"Applovin","count":3,"value":0.25})");
}

TEST_F(LocalAnalyticsTest, EventsAppendToAnEarlierRunsFile) {
  { std::ofstream(file) << R"({"time":1.0,"event":"EARLIER","params":{}})" << '\n'; }
  // The earlier line ends in a newline, so the appended event starts on a line of its own and both
  // can be parsed.
  LocalAnalytics analytics({file, DependencyCheck::Available});
  analytics.SetCollectionEnabled(true);
  analytics.LogEvent("LATER");
  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1]["event"], "LATER");
}

TEST_F(LocalAnalyticsTest, ByDefaultTheFileIsInThePlayersDataFolder) {
  World world;
  const World::Scope current(world);
  // Set before the service is built, because the default settings take their folder from the
  // current world.
  world.SetPersistentDataPath(folder.path());
  LocalAnalytics analytics;
  EXPECT_EQ(analytics.File(), folder / LocalAnalytics::kFileName);
}

TEST_F(LocalAnalyticsTest, AFileThatCannotBeWrittenLosesEventsWithOneLogLine) {
  fs::create_directories(file);  // a folder where the file should be
  LocalAnalytics analytics({file, DependencyCheck::Available});
  analytics.SetCollectionEnabled(true);
  LogCapture log;
  analytics.LogEvent("ONE");
  analytics.LogEvent("TWO");
  // Two events fail but one line is logged, so a lasting fault does not flood the log.
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(analytics.EventsWritten(), 0);
}

TEST_F(LocalAnalyticsTest, EachCollectedEventGoesToTheTrace) {
  // The sink below writes into this list by reference; declared before the world, the list also
  // outlives it.
  std::vector<std::string> traced;
  World world;
  const World::Scope current(world);
  world.GetTrace().SetSink([&](std::string_view kind, const nlohmann::ordered_json& fields) {
    traced.push_back(std::string(kind) + " " + fields.dump());
  });
  LocalAnalytics analytics({file, DependencyCheck::Available});
  // Collection is still off, so the event must be missing from the trace as well as from the file.
  analytics.LogEvent("DROPPED");
  analytics.SetCollectionEnabled(true);
  const AnalyticsParameter parameters[] = {{"item", std::string("Cash")}};
  analytics.LogEvent("BUY_Cash", parameters);
  world.GetTrace().SetSink({});
  EXPECT_EQ(traced,
            std::vector<std::string>{R"(analytics {"event":"BUY_Cash","params":{"item":"Cash"}})"});
}

TEST(RecordingHaptics, RecordsEachTapWithItsStrengthAndTime) {
  double now = 1.5;
  // The time source reads the local variable by reference, so changing it to 2.0 moves the second
  // tap and leaves the first at 1.5.
  RecordingHaptics haptics([&] { return now; });
  std::vector<std::string> traced;
  World world;
  const World::Scope current(world);
  world.GetTrace().SetSink([&](std::string_view kind, const nlohmann::ordered_json& fields) {
    traced.push_back(std::string(kind) + " " + fields.dump());
  });
  haptics.Play(HapticStrength::Light);
  now = 2.0;
  haptics.Play(HapticStrength::Heavy);
  world.GetTrace().SetSink({});
  ASSERT_EQ(haptics.Taps().size(), 2u);
  EXPECT_EQ(haptics.Taps()[0].strength, HapticStrength::Light);
  EXPECT_DOUBLE_EQ(haptics.Taps()[0].time, 1.5);
  EXPECT_EQ(haptics.Taps()[1].strength, HapticStrength::Heavy);
  EXPECT_DOUBLE_EQ(haptics.Taps()[1].time, 2.0);
  EXPECT_EQ(traced, (std::vector<std::string>{R"(haptic {"strength":"light"})",
                                              R"(haptic {"strength":"heavy"})"}));
}

TEST(OutsideServices, StandsInWithLocalServicesUntilOthersAreGiven) {
  World world(std::make_unique<VirtualClock>(0.25));
  OutsideServices& services = world.Service<OutsideServices>();
  // Two frames of 0.25 s bring the clock to 0.5 s, the time expected on the tap.
  world.Frames(2);
  services.GetHaptics().Play(HapticStrength::Medium);
  auto* recording = dynamic_cast<RecordingHaptics*>(&services.GetHaptics());
  ASSERT_NE(recording, nullptr);
  ASSERT_EQ(recording->Taps().size(), 1u);
  EXPECT_DOUBLE_EQ(recording->Taps()[0].time, 0.5) << "taps carry the world's real time";
  EXPECT_NE(dynamic_cast<LocalAnalytics*>(&services.GetAnalytics()), nullptr);

  testing_support::TempFolder folder("services");
  auto analytics = std::make_unique<LocalAnalytics>(
      LocalAnalyticsSettings{folder / "a.jsonl", DependencyCheck::Unavailable});
  // Taken before ownership moves into the services; the move leaves the object at its address, so
  // the pointer can be compared afterwards.
  LocalAnalytics* given = analytics.get();
  services.UseAnalytics(std::move(analytics));
  EXPECT_EQ(&services.GetAnalytics(), given);
}

}  // namespace
}  // namespace engine
