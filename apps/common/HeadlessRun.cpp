#include "apps/common/HeadlessRun.h"

#include "apps/common/MissionChoice.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceFile.h"
#include "engine/core/World.h"
#include "engine/resources/TextAssets.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/OutsideServices.h"
#include "game/GameComponents.h"
#include "game/InputScript.h"
#include "game/bot/Autoplay.h"
#include "game/bot/MenuScreenReader.h"
#include "game/core/Singleton.h"
#include "game/data/DataController.h"
#include "game/data/DataTableCache.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveFileStore.h"
#include "game/mission/GameManager.h"
#include "game/mission/ISceneLoader.h"
#include "game/mission/LevelControl.h"
#include "game/mission/MissionTally.h"
#include "game/mission/StartupScene.h"

namespace app {
namespace {

constexpr int kFramesPerSecond = 60;

// Headless reminders come due on a calendar of their own that starts at the
// same moment in every run and moves with the virtual clock, so that the
// same inputs trace the same notifications whatever the day.
constexpr engine::DateTime kHeadlessCalendarStart{2027, 1, 6, 9, 0, 0, 0};

void UseHeadlessNotifications(engine::World& world, const std::filesystem::path& folder) {
  engine::LocalNotificationsSettings settings;
  settings.file = folder / engine::LocalNotifications::kFileName;
  settings.clock = [&world] {
    const auto start = engine::ToCalendarMilliseconds(kHeadlessCalendarStart);
    return engine::FromCalendarMilliseconds(
        start + static_cast<std::int64_t>(world.GetTime().unscaledTime * 1000.0));
  };
  world.Service<engine::OutsideServices>().UseNotifications(
      std::make_unique<engine::LocalNotifications>(std::move(settings)));
}

// One headless session: the world on its virtual clock, with its trace file,
// input script and log counter, from the options.
class Session {
 public:
  explicit Session(const Options& options)
      : options_(options),
        world_(std::make_unique<engine::VirtualClock>(1.0 / kFramesPerSecond)),
        scope_(world_) {}
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  ~Session() {
    if (counter_ >= 0) world_.GetTrace().RemoveLogListener(counter_);
  }

  // Prepares the world in `folder` (the options' data folder when empty);
  // false, with the reason printed, when the trace or the script cannot be
  // used.
  bool Open(const std::optional<std::string>& folder = std::nullopt) {
    Options options = options_;
    if (folder) options.dataDir = folder;
    folder_ = PrepareProcess(options, world_);
    UseHeadlessNotifications(world_, folder_);
    if (options_.trace) {
      trace_.emplace(world_, *options_.trace);
      if (!trace_->IsOpen()) {
        std::fprintf(stderr, "marrowfield-sim: the trace %s cannot be written: %s\n",
                     options_.trace->c_str(), trace_->Error().c_str());
        exitCode_ = 1;
        return false;
      }
    }
    counter_ = world_.GetTrace().AddLogListener([this](const engine::LogLine&) { ++logLines_; });
    if (options_.script) {
      std::string error;
      script_ = game::InputScript::Load(*options_.script, error);
      if (!script_) {
        std::fprintf(stderr, "script %s: %s\n", options_.script->c_str(), error.c_str());
        exitCode_ = 2;
        return false;
      }
      script_->Attach(world_);
    }
    if (options_.record) {
      record_.open(*options_.record, std::ios::trunc);
      if (!record_) {
        std::fprintf(stderr, "marrowfield-sim: the recording %s cannot be written\n",
                     options_.record->c_str());
        exitCode_ = 1;
        return false;
      }
      autoplay_.RecordTo(&record_);
    }
    if (options_.autoplay) autoplay_.Attach(world_);
    return true;
  }
  int ExitCode() const { return exitCode_; }

  engine::World& World() { return world_; }
  const std::filesystem::path& Folder() const { return folder_; }

  // Quits (which saves) and prints the save, the last scene and the log and
  // trace report; returns the run's exit code.
  int QuitAndReport() {
    const game::DataController* data = game::DataController::Instance();
    const int level = data ? data->gameData.level : -1;
    const int cash = data ? data->gameData.cash : 0;
    const bool savesHeld = data && data->SavesHeld();
    const std::string scene = world_.GetActiveScene().GetName();
    world_.Quit();
    world_.GetTrace().RemoveLogListener(counter_);
    counter_ = -1;
    const bool traceOk = !trace_ || trace_->Close();
    const game::SaveOutcome& saves = world_.Service<game::SaveOutcome>();
    const std::string file = (folder_ / "data.dat").string();
    if (savesHeld)
      std::printf("  save: level %d, cash %d, not written over the unreadable %s\n", level, cash,
                  file.c_str());
    else if (saves.written == 0 && saves.failed == 0)
      std::printf("  save: none written (the game did not get as far as loading it)\n");
    else if (saves.lastError.empty())
      std::printf("  save: level %d, cash %d, written to %s\n", level, cash, file.c_str());
    else
      std::printf("  save: level %d, cash %d, NOT written to %s: %s\n", level, cash, file.c_str(),
                  saves.lastError.c_str());
    std::printf("  scene at the end: \"%s\"\n", scene.c_str());
    std::printf("  %d log lines%s\n", logLines_,
                trace_ ? (traceOk ? ", trace written" : ", the trace is INCOMPLETE") : "");
    if (!traceOk) {
      std::fprintf(stderr, "marrowfield-sim: the trace %s is incomplete: %s\n",
                   options_.trace->c_str(), trace_->Error().c_str());
      return 1;
    }
    if (!saves.lastError.empty()) {
      std::fprintf(stderr, "marrowfield-sim: the last save failed: %s\n", saves.lastError.c_str());
      return 1;
    }
    return 0;
  }

 private:
  const Options& options_;
  engine::World world_;
  engine::World::Scope scope_;
  std::filesystem::path folder_;
  std::optional<engine::TraceFile> trace_;
  std::optional<game::InputScript> script_;
  std::ofstream record_;
  game::bot::Autoplay autoplay_;
  int counter_ = -1;
  int logLines_ = 0;
  int exitCode_ = 0;
};

int FramesOf(double seconds) {
  return static_cast<int>(seconds * kFramesPerSecond + 0.5);
}

// A fresh temporary data folder, or nothing with the reason printed.
std::optional<std::string> TemporaryFolder() {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  std::string pattern = ((ec ? std::filesystem::path("/tmp") : base) / "marrowfield-play-XXXXXX");
  if (!mkdtemp(pattern.data())) {
    std::fprintf(stderr, "marrowfield-sim: no temporary data folder can be made in %s\n",
                 pattern.c_str());
    return std::nullopt;
  }
  return pattern;
}

}  // namespace

int RunHeadless(const Options& options) {
  Session session(options);
  if (!session.Open()) return session.ExitCode();
  engine::World& world = session.World();
  game::BuildStartupScene(world);
  const int frames = FramesOf(options.seconds);
  world.Frames(frames);

  std::printf("marrowfield-sim run: data folder %s\n", session.Folder().c_str());
  std::printf("  ran %d frames: %.2f s of game time on the virtual clock\n", frames,
              world.GetTime().time);
  return session.QuitAndReport();
}

namespace {

// Writes `record` as the save of the session's folder; false, with the
// reason printed, when it cannot be written.
bool StageSave(const Session& session, const game::GameDataSave& record) {
  return app::StageSave(session.Folder(), record, "marrowfield-sim");
}

// Boots the session's world and plays mission `level` at `difficulty` until
// it is won, failed or `seconds` have passed.
MissionOutcome PlayMission(Session& session, std::int32_t level, std::int32_t difficulty,
                           double seconds, FrameProbe* probe = nullptr) {
  engine::World& world = session.World();
  game::MissionTally tally(world);
  game::BuildStartupScene(world);
  const int limit = FramesOf(seconds);
  MissionChoice choice(level, difficulty);
  int frames = 0;
  for (; frames < limit; ++frames) {
    if (probe) probe->Before(world);
    world.Frame();
    tally.Update();
    if (probe) probe->After(world, tally.InMission());
    if (tally.Result() != game::MissionResult::Running) break;
    choice.Step(world);
  }
  return {tally.Result(),    frames,        tally.Seconds(), tally.Kills(),
          tally.Headshots(), tally.Shots(), tally.Health()};
}

double Hundredths(double value) {
  return std::round(value * 100.0) / 100.0;
}

// Seconds the menus may take between missions (the results' counting and
// every reward panel, or the menu's own popups, before play): more than a
// player reading each one needs.
constexpr double kBetweenMissionsSeconds = 180.0;

bool InScene(engine::World& world, std::string_view name) {
  return world.GetActiveScene().GetName() == name;
}

// Runs frames until `done` holds or `seconds` have passed; the frames run.
template <typename Done>
int FramesUntil(engine::World& world, double seconds, Done done, FrameProbe* probe = nullptr) {
  const int limit = FramesOf(seconds);
  int frames = 0;
  while (frames < limit && !done()) {
    if (probe) probe->Before(world);
    world.Frame();
    if (probe) probe->After(world, false);
    ++frames;
  }
  return frames;
}

// After a won mission: the results and their rewards until the menu is back,
// for at most what is left of `seconds` (the whole run's bound, so that a run
// can stop in the middle of the results as a player quitting there would);
// the frames run.
int PlayResults(engine::World& world, double seconds, int framesSoFar, FrameProbe* probe) {
  const double left = seconds - static_cast<double>(framesSoFar) / kFramesPerSecond;
  return FramesUntil(
      world, std::min(kBetweenMissionsSeconds, std::max(left, 0.0)),
      [&] { return InScene(world, "MainMenu"); }, probe);
}

// The player's balances as the save holds them, for a campaign line.
void AddBalances(nlohmann::ordered_json& line) {
  const game::DataController* data = game::DataController::Instance();
  if (!data) return;
  const game::GameDataSave& save = data->gameData;
  line["level_after"] = save.level;
  line["cash"] = save.cash;
  line["gold"] = save.gold;
  line["metal"] = save.metal;
  line["keys"] = save.key;
  line["grenades"] = save.grenade;
}

// What a player would see to press when a run stops somewhere it should
// not: the captions of the buttons a tap reaches.
nlohmann::ordered_json ReachableButtons(engine::World& world) {
  game::bot::MenuScreenReader reader;
  game::bot::MenuView view;
  reader.Read(world, view);
  nlohmann::ordered_json captions = nlohmann::ordered_json::array();
  for (const game::bot::MenuButton& button : view.buttons)
    if (button.reachable) captions.push_back(button.caption);
  return captions;
}

// The mission scene is up and its fight not over.
bool MissionUnderWay(engine::World& world) {
  if (!InScene(world, "GamePlay")) return false;
  const game::GameManager* manager = game::RegisteredIn<game::GameManager>(&world);
  const game::LevelControl* level = manager ? manager->levelControl.Get() : nullptr;
  return level && !level->IsMissionOver();
}

const char* CampaignResult(game::MissionResult result) {
  return result == game::MissionResult::Win    ? "won"
         : result == game::MissionResult::Fail ? "lost"
                                               : "timeout";
}

}  // namespace

int PlayHeadless(const Options& options) {
  const std::int32_t level = options.level.value_or(0);
  std::optional<std::string> folder = options.dataDir;
  if (!folder && !(folder = TemporaryFolder())) return 1;
  Session session(options);
  if (!session.Open(folder)) return session.ExitCode();
  engine::World& world = session.World();
  if (const std::string missing = MissingMission(level); !missing.empty()) {
    std::fprintf(stderr, "marrowfield-sim: %s\n", missing.c_str());
    return 2;
  }
  // A new player's record, at that mission.
  game::GameDataSave staged;
  staged.level = level;
  if (!StageSave(session, staged)) return 1;
  MissionOutcome played = PlayMission(session, level, options.difficulty, options.seconds);
  if (options.results && played.result == game::MissionResult::Win)
    played.frames += PlayResults(world, options.seconds, played.frames, nullptr);

  std::printf("marrowfield-sim play: data folder %s\n", session.Folder().c_str());
  std::printf("  ran %d frames: %.2f s of game time on the virtual clock\n", played.frames,
              world.GetTime().time);
  const nlohmann::ordered_json outcome = {{"level", level},
                                          {"difficulty", options.difficulty},
                                          {"result", game::ToString(played.result)},
                                          {"seconds", Hundredths(played.seconds)},
                                          {"kills", played.kills},
                                          {"headshots", played.headshots},
                                          {"shots", played.shots},
                                          {"health", played.health}};
  nlohmann::ordered_json line = outcome;
  if (options.results) {
    line["menu"] = InScene(world, "MainMenu");
    if (played.result == game::MissionResult::Win && !InScene(world, "MainMenu"))
      line["buttons"] = ReachableButtons(world);
  }
  const int code = session.QuitAndReport();
  std::printf("%s\n", line.dump().c_str());
  return code;
}

int RunCampaign(const Options& options) {
  // The player's record as it stands in the data folder; a fresh one when
  // there is none (or it cannot be read: the game itself would start afresh).
  game::GameDataSave record;
  {
    Session probe(options);
    if (!probe.Open()) return probe.ExitCode();
    const game::SaveFileStore store(probe.Folder());
    const engine::FileText file = game::SaveFileStore::Read(store.MainPath());
    // A save that is there but cannot be read is the player's to rescue:
    // the campaign stages its missions over it, so it does not start.
    std::string unreadable;
    if (file.text) {
      auto read = game::GameDataJson::Read(*file.text);
      if (read.data)
        record = *read.data;
      else
        unreadable = read.error;
    } else if (!file.missing) {
      unreadable = file.problem;
    }
    if (!unreadable.empty()) {
      std::fprintf(stderr,
                   "marrowfield-sim: the save %s cannot be read (%s); the campaign leaves it as "
                   "it is and does not start\n",
                   store.MainPath().c_str(), unreadable.c_str());
      return 1;
    }
  }
  // On a fresh save the training mission comes first, on its own: its end
  // reloads it rather than leading to the menu, so it is played once and the
  // record moves on to mission 1.
  if (record.level <= 0) {
    Session session(options);
    if (!session.Open()) return session.ExitCode();
    if (const std::string missing = MissingMission(0); !missing.empty()) {
      std::printf("mission 0 skipped: %s\n", missing.c_str());
    } else {
      record.level = 0;
      if (!StageSave(session, record)) return 1;
      const MissionOutcome played = PlayMission(session, 0, options.difficulty, options.seconds);
      nlohmann::ordered_json line = {{"level", 0},
                                     {"difficulty", options.difficulty},
                                     {"result", CampaignResult(played.result)},
                                     {"seconds", Hundredths(played.seconds)},
                                     {"kills", played.kills},
                                     {"headshots", played.headshots}};
      AddBalances(line);
      if (const game::DataController* data = game::DataController::Instance())
        record = data->gameData;
      session.World().Quit();
      std::printf("%s\n", line.dump().c_str());
      std::fflush(stdout);
      if (played.result != game::MissionResult::Win) {
        Session last(options);
        if (!last.Open()) return last.ExitCode();
        StageSave(last, record);
        return 1;
      }
    }
    record.level = std::max<std::int32_t>(record.level, 1);
  }
  Session session(options);
  if (!session.Open()) return session.ExitCode();
  if (!StageSave(session, record)) return 1;
  if (record.level > kLastMission) return 0;
  // From mission 1 on it is one run of the game: the bot wins a mission,
  // collects its results and rewards, comes back to the menu and presses
  // play, which starts the newest mission open.
  engine::World& world = session.World();
  game::BuildStartupScene(world);
  bool allWon = true;
  for (;;) {
    // The menu, until its play button has brought a mission in. The chosen
    // difficulty stands for the player's tap on its tab.
    FramesUntil(world, kBetweenMissionsSeconds, [&] {
      game::DataController* data = game::DataController::Instance();
      if (data && InScene(world, "MainMenu")) data->difficultySelect = options.difficulty;
      return MissionUnderWay(world);
    });
    const game::DataController* data = game::DataController::Instance();
    if (!MissionUnderWay(world) || !data) {
      nlohmann::ordered_json line = {{"result", "stuck"},
                                     {"scene", world.GetActiveScene().GetName()},
                                     {"buttons", ReachableButtons(world)}};
      AddBalances(line);
      std::printf("%s\n", line.dump().c_str());
      allWon = false;
      break;
    }
    const std::int32_t level = data->levelSelect;
    const std::int32_t difficulty = data->difficultySelect;
    game::MissionTally tally(world);
    const int limit = FramesOf(options.seconds);
    for (int frames = 0; frames < limit && tally.Result() == game::MissionResult::Running;
         ++frames) {
      world.Frame();
      tally.Update();
    }
    const bool won = tally.Result() == game::MissionResult::Win;
    nlohmann::ordered_json line = {{"level", level},
                                   {"difficulty", difficulty},
                                   {"result", CampaignResult(tally.Result())},
                                   {"seconds", Hundredths(tally.Seconds())},
                                   {"kills", tally.Kills()},
                                   {"headshots", tally.Headshots()}};
    // The results and their rewards, until the menu is back (or, after a
    // training mission, the mission itself again, as the training's end
    // reloads it).
    if (won)
      FramesUntil(world, kBetweenMissionsSeconds,
                  [&] { return InScene(world, "MainMenu") || MissionUnderWay(world); });
    const bool onwards = InScene(world, "MainMenu") || MissionUnderWay(world);
    line["then"] = onwards ? world.GetActiveScene().GetName() : "stuck";
    if (!onwards) line["buttons"] = ReachableButtons(world);
    AddBalances(line);
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
    if (!won || !onwards) {
      allWon = false;
      break;
    }
    if (level >= kLastMission) break;
  }
  world.Quit();
  return allWon ? 0 : 1;
}

std::optional<MissionOutcome> PlayMissionIn(const Options& options, const std::string& folder,
                                            const game::GameDataSave& record, FrameProbe* probe,
                                            std::string* missing) {
  Session session(options);
  if (!session.Open(folder)) return std::nullopt;
  if (std::string why = MissingMission(record.level); !why.empty()) {
    if (missing)
      *missing = std::move(why);
    else
      std::fprintf(stderr, "marrowfield-sim: %s\n", why.c_str());
    return std::nullopt;
  }
  if (!StageSave(session, record)) return std::nullopt;
  MissionOutcome played =
      PlayMission(session, record.level, options.difficulty, options.seconds, probe);
  if (options.results && played.result == game::MissionResult::Win)
    played.frames += PlayResults(session.World(), options.seconds, played.frames, probe);
  return played;
}

}  // namespace app
