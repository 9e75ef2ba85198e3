// Missions played headless by the bot, as the campaign plays them: the
// heaviest authored mission on its own (simulated seconds per wall second,
// processor time per frame, heap allocations per frame of the fight), the
// heaviest of the missions the bot wins (a fixed pick: mission 6, the most
// enemies among missions 4, 6 and 7, with soldiers, tanks, flamethrower
// troops and props all fighting to the end) and missions 0 to 10 in a row
// (total wall time).
//
// With MF_ALLOC_BACKTRACE set in the environment, every heap allocation in
// a counted frame of the fight writes its call stack to stderr.

#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AllocationCounter.h"
#include "apps/common/HeadlessRun.h"
#include "game/data/ContentRoot.h"

namespace {

constexpr double kMissionSeconds = 600.0;
// The heaviest mission the bot wins today.
constexpr std::int32_t kHeaviestWonMission = 6;

double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Enemy records in a level template: every object that names an enemy kind.
int EnemyRecords(const nlohmann::json& node) {
  int count = 0;
  if (node.is_object()) {
    if (node.contains("enemyType")) ++count;
    for (const auto& [key, value] : node.items()) count += EnemyRecords(value);
  } else if (node.is_array()) {
    for (const auto& value : node) count += EnemyRecords(value);
  }
  return count;
}

// The authored mission with the most enemies (the first on a tie), or -1.
std::int32_t HeaviestMission() {
  std::int32_t heaviest = -1;
  int most = -1;
  for (std::int32_t level = 1; level <= app::kLastMission; ++level) {
    std::ifstream in(game::DefaultContentRoot() / "Level" /
                     ("Level_" + std::to_string(level) + ".json"));
    if (!in) continue;
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) continue;
    if (const int n = EnemyRecords(json); n > most) {
      most = n;
      heaviest = level;
    }
  }
  return heaviest;
}

std::string Scratch(const char* name) {
  const auto folder = std::filesystem::temp_directory_path() / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder.string();
}

app::Options BotOptions() {
  app::Options options;
  options.autoplay = true;
  options.seconds = kMissionSeconds;
  return options;
}

// Processor time and allocations of each frame while the mission is up.
class FrameTimes final : public app::FrameProbe {
 public:
  FrameTimes() : backtraces_(std::getenv("MF_ALLOC_BACKTRACE") != nullptr) {
    cpu.reserve(static_cast<std::size_t>(kMissionSeconds * 60.0) + 16);
  }
  void Before(engine::World& /*world*/) override {
    if (backtraces_ && inMission_ && missionFrames_ >= 60) bench::SetAllocationBacktraces(true);
    start_ = ThreadSeconds();
    allocs_ = bench::AllocationCount();
  }
  void After(engine::World& /*world*/, bool inMission) override {
    const std::uint64_t allocs = bench::AllocationCount() - allocs_;
    const double spent = ThreadSeconds() - start_;
    bench::SetAllocationBacktraces(false);
    inMission_ = inMission;
    if (!inMission) return;
    // The first second of the mission fills the pools and caches.
    if (++missionFrames_ <= 60) return;
    cpu.push_back(spent);
    allocations += allocs;
  }
  std::vector<double> cpu;
  std::uint64_t allocations = 0;

 private:
  bool backtraces_ = false;
  bool inMission_ = false;
  double start_ = 0.0;
  std::uint64_t allocs_ = 0;
  int missionFrames_ = 0;
};

void BotPlaysMission(benchmark::State& state, std::int32_t level) {
  game::GameDataSave record;
  record.level = level;
  const app::Options options = BotOptions();
  for (auto _ : state) {
    FrameTimes times;
    const auto wallStart = std::chrono::steady_clock::now();
    const auto played =
        app::PlayMissionIn(options, Scratch("marrowfield-bench-heavy"), record, &times);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (!played || times.cpu.empty()) {
      state.SkipWithError("the mission did not run");
      return;
    }
    std::vector<double> sorted = times.cpu;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() / 2),
                     sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double worst = *std::max_element(times.cpu.begin(), times.cpu.end());
    state.counters["mission"] = level;
    state.counters["won"] = played->result == game::MissionResult::Win ? 1 : 0;
    state.counters["sim_s_per_wall_s"] = static_cast<double>(played->frames) / 60.0 / wall;
    state.counters["frame_cpu_median_us"] = median * 1e6;
    state.counters["frame_cpu_worst_us"] = worst * 1e6;
    state.counters["allocs_per_combat_frame"] =
        static_cast<double>(times.allocations) / static_cast<double>(times.cpu.size());
  }
}

void BM_BotPlaysHeaviestMission(benchmark::State& state) {
  const std::int32_t level = HeaviestMission();
  if (level < 0) {
    state.SkipWithError("no mission is authored");
    return;
  }
  BotPlaysMission(state, level);
}
BENCHMARK(BM_BotPlaysHeaviestMission)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BotPlaysHeaviestWonMission(benchmark::State& state) {
  BotPlaysMission(state, kHeaviestWonMission);
}
BENCHMARK(BM_BotPlaysHeaviestWonMission)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BotPlaysMissionsZeroToTen(benchmark::State& state) {
  const app::Options options = BotOptions();
  for (auto _ : state) {
    int played = 0;
    int won = 0;
    int skipped = 0;
    double simulated = 0.0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (std::int32_t level = 0; level <= app::kLastMission; ++level) {
      game::GameDataSave record;
      record.level = level;
      std::string missing;
      const auto outcome = app::PlayMissionIn(options, Scratch("marrowfield-bench-campaign"),
                                              record, nullptr, &missing);
      if (!outcome) {
        ++skipped;
        continue;
      }
      ++played;
      won += outcome->result == game::MissionResult::Win ? 1 : 0;
      simulated += static_cast<double>(outcome->frames) / 60.0;
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    state.counters["missions_played"] = played;
    state.counters["missions_won"] = won;
    state.counters["missions_skipped"] = skipped;
    state.counters["wall_s_total"] = wall;
    state.counters["sim_s_total"] = simulated;
  }
}
BENCHMARK(BM_BotPlaysMissionsZeroToTen)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
