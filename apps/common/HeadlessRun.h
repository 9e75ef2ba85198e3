#pragma once
// The game without a screen, shared by both programs, on a virtual clock of
// 60 frames a second and as fast as the machine allows.

#include <cstdint>
#include <optional>
#include <string>

#include "apps/common/Options.h"
#include "game/data/GameDataSave.h"
#include "game/mission/MissionTally.h"

namespace app {

// Boots from the start-up scene, runs the options' seconds of real time,
// then quits (which saves). Prints what it did.
int RunHeadless(const Options& options);

// Stages a save at mission options.level, boots, goes into that mission at
// options.difficulty and plays it until it is won, failed or the options'
// seconds have passed; then quits and prints the outcome, ending with one
// JSON object on its own line. Without --data-dir the save is staged in a
// fresh temporary folder, so the player's own progress is never touched.
int PlayHeadless(const Options& options);

// The missions a campaign walks through: the training mission and 1 to 10.
constexpr std::int32_t kLastMission = 10;

// Plays the campaign from the save in the data folder: each mission from the
// save's own on, in order, in a world of its own at options.difficulty, for
// at most options.seconds each. A mission whose level is not in the content
// is skipped with a line saying so; each one played prints one JSON line
// (level, difficulty, result "won", "lost" or "timeout", seconds, kills,
// headshots). Every mission is played once; the save ends after the last
// one won in a row from the first. Exit status 1 when one was not won.
int RunCampaign(const Options& options);

// How one mission went.
struct MissionOutcome {
  game::MissionResult result = game::MissionResult::Running;
  int frames = 0;
  double seconds = 0.0;  // game time in the mission
  std::int32_t kills = 0;
  std::int32_t headshots = 0;
  std::int32_t shots = 0;
  std::int32_t health = -1;
};

// Looks at each frame of a headless mission (benchmarks time them).
class FrameProbe {
 public:
  virtual ~FrameProbe() = default;
  virtual void Before(engine::World& /*world*/) {}
  // inMission: the mission scene is up and its fight running.
  virtual void After(engine::World& /*world*/, bool /*inMission*/) {}
};

// Plays mission record.level in a fresh world keeping its files in `folder`,
// with `record` staged as the save, as `play` does (options.seconds at most;
// with options.results, on through the results until the menu is back).
// Nothing, with the reason printed, when the session or the mission cannot
// be set up; a mission the content lacks is said in `missing` instead when
// it is given.
std::optional<MissionOutcome> PlayMissionIn(const Options& options, const std::string& folder,
                                            const game::GameDataSave& record,
                                            FrameProbe* probe = nullptr,
                                            std::string* missing = nullptr);

}  // namespace app
