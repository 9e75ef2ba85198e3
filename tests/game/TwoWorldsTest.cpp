// Two game worlds in one process never see each other: each runs the game's
// start-up exactly as it runs alone, interleaved frame by frame on one thread
// or at the same time on two.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/core/Time.h"
#include "engine/core/TraceFile.h"
#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/GameComponents.h"
#include "game/data/DataController.h"
#include "game/mission/StartupScene.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// Past the first scene's load and the mission's first wave.
constexpr int kFrames = 600;

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's start-up on a fresh data folder, on a virtual clock and a fixed
// calendar day, traced to a file in the folder.
class StartUpRun {
 public:
  StartUpRun(std::uint64_t seed, const std::string& tag) : folder_(tag) {
    const engine::World::Scope current(world_);
    world_.SetWallClock(&wall_);
    WorldSettings settings;
    settings.dataFolder = folder_.path();
    settings.seed = seed;
    settings.prefs = engine::Prefs::Open(folder_ / "prefs.db");
    PrepareWorld(world_, std::move(settings));
    trace_.emplace(world_, folder_ / "trace.jsonl");
    BuildStartupScene(world_);
  }

  void Frame() { world_.Frame(); }

  // Quits (which saves) and returns the whole trace.
  std::string Finish() {
    {
      const engine::World::Scope current(world_);
      world_.Quit();
    }
    EXPECT_TRUE(trace_->Close()) << trace_->Error();
    return ReadFile(folder_ / "trace.jsonl");
  }

  engine::World& World() { return world_; }

 private:
  testing_support::TempFolder folder_;
  engine::ManualWallClock wall_{engine::DateTime{2026, 12, 24, 10, 0, 0}};
  engine::World world_{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
  std::optional<engine::TraceFile> trace_;
};

std::string RunAlone(std::uint64_t seed) {
  StartUpRun run(seed, "mf-alone");
  for (int i = 0; i < kFrames; ++i) run.Frame();
  return run.Finish();
}

TEST(TwoWorlds, InterleavedOnOneThreadEachTracesWhatItTracesAlone) {
  const std::string alone = RunAlone(1);
  ASSERT_NE(alone.find("\"kind\":\"save\""), std::string::npos) << alone;
  ASSERT_NE(alone.find("OnSceneLoaded"), std::string::npos) << alone;

  StartUpRun first(1, "mf-first"), second(1, "mf-second");
  for (int i = 0; i < kFrames; ++i) {
    first.Frame();
    second.Frame();
  }
  // Each world keeps its own persistent singletons: the second world's save
  // owner did not take the first one's for a duplicate and remove itself.
  EXPECT_NE(RegisteredIn<DataController>(&first.World()), nullptr);
  EXPECT_NE(RegisteredIn<DataController>(&second.World()), nullptr);
  EXPECT_NE(RegisteredIn<DataController>(&first.World()),
            RegisteredIn<DataController>(&second.World()));
  EXPECT_EQ(first.Finish(), alone);
  EXPECT_EQ(second.Finish(), alone);
}

TEST(TwoWorlds, OnTwoThreadsAtOnceEachTracesWhatItTracesAlone) {
  const std::string alone = RunAlone(1);
  std::string traces[2];
  std::thread threads[2];
  for (int t = 0; t < 2; ++t)
    threads[t] = std::thread([&traces, t] {
      StartUpRun run(1, "mf-thread");
      for (int i = 0; i < kFrames; ++i) run.Frame();
      traces[t] = run.Finish();
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(traces[0], alone);
  EXPECT_EQ(traces[1], alone);
}

}  // namespace
}  // namespace game
