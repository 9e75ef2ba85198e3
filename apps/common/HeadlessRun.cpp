#include "apps/common/HeadlessRun.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceFile.h"
#include "engine/core/World.h"
#include "game/GameComponents.h"
#include "game/InputScript.h"
#include "game/data/DataController.h"
#include "game/mission/StartupScene.h"

namespace app {

int RunHeadless(const Options& options, bool campaign) {
  engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  const engine::World::Scope current(world);
  const auto folder = PrepareProcess(options, world);
  std::optional<engine::TraceFile> trace;
  if (options.trace) {
    trace.emplace(world, *options.trace);
    if (!trace->IsOpen()) {
      std::fprintf(stderr, "marrowfield-sim: the trace %s cannot be written: %s\n",
                   options.trace->c_str(), trace->Error().c_str());
      return 1;
    }
  }
  int logLines = 0;
  const int counter = world.GetTrace().AddLogListener([&](const engine::LogLine&) { ++logLines; });

  std::optional<game::InputScript> script;
  if (options.script) {
    std::string error;
    script = game::InputScript::Load(*options.script, error);
    if (!script) {
      std::fprintf(stderr, "script %s: %s\n", options.script->c_str(), error.c_str());
      return 2;
    }
    script->Attach(world);
  }
  game::BuildStartupScene(world);
  const int frames = static_cast<int>(options.seconds * 60.0 + 0.5);
  world.Frames(frames);

  const game::DataController* data = game::DataController::Instance();
  const int level = data ? data->gameData.level : -1;
  const int cash = data ? data->gameData.cash : 0;
  const bool savesHeld = data && data->SavesHeld();
  const std::string scene = world.GetActiveScene().GetName();
  world.Quit();
  world.GetTrace().RemoveLogListener(counter);
  const bool traceOk = !trace || trace->Close();
  const game::SaveOutcome& saves = world.Service<game::SaveOutcome>();

  std::printf("marrowfield-sim %s: data folder %s\n", campaign ? "campaign" : "run",
              folder.c_str());
  std::printf("  ran %d frames: %.2f s of game time on the virtual clock\n", frames,
              world.GetTime().time);
  if (savesHeld)
    std::printf("  save: level %d, cash %d, not written over the unreadable %s\n", level, cash,
                (folder / "data.dat").c_str());
  else if (saves.written == 0 && saves.failed == 0)
    std::printf("  save: none written (the game did not get as far as loading it)\n");
  else if (saves.lastError.empty())
    std::printf("  save: level %d, cash %d, written to %s\n", level, cash,
                (folder / "data.dat").c_str());
  else
    std::printf("  save: level %d, cash %d, NOT written to %s: %s\n", level, cash,
                (folder / "data.dat").c_str(), saves.lastError.c_str());
  std::printf("  scene at the end: \"%s\"\n", scene.c_str());
  std::printf("  %d log lines%s\n", logLines,
              trace ? (traceOk ? ", trace written" : ", the trace is INCOMPLETE") : "");
  if (campaign)
    std::printf(
        "  the missions themselves are not playable yet: the campaign stops after the start-up\n");
  if (!traceOk) {
    std::fprintf(stderr, "marrowfield-sim: the trace %s is incomplete: %s\n",
                 options.trace->c_str(), trace->Error().c_str());
    return 1;
  }
  if (!saves.lastError.empty()) {
    std::fprintf(stderr, "marrowfield-sim: the last save failed: %s\n", saves.lastError.c_str());
    return 1;
  }
  return 0;
}

}  // namespace app
