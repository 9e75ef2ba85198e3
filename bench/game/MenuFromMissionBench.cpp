// From a won mission back to the main menu, headless: the bot wins mission 1
// and collects its results; the frames from the win to the first frame of
// the menu (its automatic popups queued by then) are timed. The game time of
// that span is the results' own pace (the 3 s before the win popup, the
// counting, the reward panels, the loading screen's fill), which headless
// runs as fast as the frames allow; what the goal counts is the work: the
// wall time of the frames from the menu's load request to its first frame,
// and the heaviest frame of the whole span.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "apps/common/HeadlessRun.h"
#include "engine/core/World.h"
#include "game/core/Singleton.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"
#include "game/mission/SceneController.h"
#include "game/ui/MainMenuUIManager.h"

namespace {

using Clock = std::chrono::steady_clock;

double MenuBenchMs(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

class MenuFromMission final : public app::FrameProbe {
 public:
  void Before(engine::World& world) override {
    start_ = Clock::now();
    const auto* loader = game::RegisteredIn<game::SceneController>(&world);
    loadingBefore_ = loader && loader->isLoading;
  }
  void After(engine::World& world, bool /*inMission*/) override {
    const Clock::time_point end = Clock::now();
    if (done) return;
    if (!won) {
      const auto* manager = game::RegisteredIn<game::GameManager>(&world);
      const game::LevelControl* level = manager ? manager->levelControl.Get() : nullptr;
      if (!level || !level->IsMissionOver()) return;
      won = true;
      winWall = end;
      winGame = world.GetTime().time;
      return;
    }
    worstFrameMs = std::max(worstFrameMs, MenuBenchMs(end - start_));
    const auto* loader = game::RegisteredIn<game::SceneController>(&world);
    if (!loadStarted && (loadingBefore_ || (loader && loader->isLoading))) {
      loadStarted = true;
      loadWall = start_;
    }
    if (loadStarted) ++loadFrames;
    if (world.GetActiveScene().GetName() == "MainMenu" &&
        game::MainMenuUIManager::Instance() != nullptr) {
      done = true;
      menuWall = end;
      menuGame = world.GetTime().time;
    }
  }

  bool won = false;
  bool loadStarted = false;
  bool done = false;
  Clock::time_point winWall, loadWall, menuWall;
  double winGame = 0.0;
  double menuGame = 0.0;
  double worstFrameMs = 0.0;
  int loadFrames = 0;

 private:
  Clock::time_point start_;
  bool loadingBefore_ = false;
};

void BM_MenuFromMissionWin(benchmark::State& state) {
  app::Options options;
  options.autoplay = true;
  options.results = true;
  options.seconds = 600.0;
  game::GameDataSave record;
  record.level = 1;
  const auto folder = std::filesystem::temp_directory_path() / "marrowfield-bench-menu";
  for (auto _ : state) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    MenuFromMission probe;
    const auto played = app::PlayMissionIn(options, folder.string(), record, &probe);
    if (!played || !probe.won || !probe.done) {
      state.SkipWithError("the bot did not get from a won mission back to the menu");
      return;
    }
    state.counters["win_to_menu_wall_ms"] = MenuBenchMs(probe.menuWall - probe.winWall);
    state.counters["win_to_menu_game_s"] = probe.menuGame - probe.winGame;
    state.counters["load_request_to_menu_ms"] =
        probe.loadStarted ? MenuBenchMs(probe.menuWall - probe.loadWall) : -1.0;
    state.counters["load_frames"] = probe.loadFrames;
    state.counters["worst_frame_ms"] = probe.worstFrameMs;
  }
}
BENCHMARK(BM_MenuFromMissionWin)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
