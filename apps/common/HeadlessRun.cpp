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
namespace {}  // namespace

int RunHeadless(const Options& options, bool campaign) {
  const auto folder = PrepareProcess(options);
  engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  std::optional<engine::TraceFile> trace;
  if (options.trace) trace.emplace(world, *options.trace);
  int logLines = 0;
  const int counter = engine::Log::AddListener([&](const engine::LogLine&) { ++logLines; });

  game::PrepareWorld(world);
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
  engine::Log::RemoveListener(counter);

  std::printf("marrowfield-sim %s: data folder %s\n", campaign ? "campaign" : "run",
              folder.c_str());
  std::printf("  ran %d frames: %.2f s of game time on the virtual clock\n", frames,
              world.GetTime().time);
  std::printf("  save: level %d, cash %d, %s %s\n", level, cash,
              savesHeld ? "not written over the unreadable" : "written to",
              (folder / "data.dat").c_str());
  std::printf("  scene at the end: \"%s\"\n", scene.c_str());
  std::printf("  %d log lines%s\n", logLines, trace ? ", trace written" : "");
  if (campaign)
    std::printf(
        "  the missions themselves are not playable yet: the campaign stops after the start-up\n");
  return 0;
}

}  // namespace app
