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
#include "game/data/DataController.h"
#include "game/mission/ISceneLoader.h"
#include "game/mission/StartupScene.h"

namespace app {
namespace {

// Stands in for the scene controller until scenes can be loaded: records the
// request the save's start-up makes and puts it in the trace.
class RecordingSceneLoader : public game::ISceneLoader {
 public:
  void LoadScene(std::string_view sceneName, std::string_view keyInfo, bool, bool) override {
    scene = sceneName;
    caption = keyInfo;
    engine::Trace::Emit("scene", {{"event", "load"}, {"name", scene}, {"caption", caption}});
  }
  std::string scene, caption;
};

}  // namespace

int RunHeadless(const Options& options, bool campaign) {
  const auto folder = PrepareProcess(options);
  engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  std::optional<engine::TraceFile> trace;
  if (options.trace) trace.emplace(world, *options.trace);
  int logLines = 0;
  const int counter = engine::Log::AddListener([&](const engine::LogLine&) { ++logLines; });

  RecordingSceneLoader loader;
  game::ISceneLoader::SetCurrent(&loader);
  game::PrepareWorld(world);
  game::BuildStartupScene(world);
  const int frames = static_cast<int>(options.seconds * 60.0 + 0.5);
  world.Frames(frames);

  const game::DataController* data = game::DataController::Instance();
  const int level = data ? data->gameData.level : -1;
  const int cash = data ? data->gameData.cash : 0;
  world.Quit();
  game::ISceneLoader::SetCurrent(nullptr);
  engine::Log::RemoveListener(counter);

  std::printf("marrowfield-sim %s: data folder %s\n", campaign ? "campaign" : "run",
              folder.c_str());
  std::printf("  ran %d frames: %.2f s of game time on the virtual clock\n", frames,
              world.GetTime().time);
  std::printf("  save: level %d, cash %d, written to %s\n", level, cash,
              (folder / "data.dat").c_str());
  if (!loader.scene.empty())
    std::printf("  first scene asked for: \"%s\" with caption \"%s\"\n", loader.scene.c_str(),
                loader.caption.c_str());
  std::printf("  %d log lines%s\n", logLines, trace ? ", trace written" : "");
  if (campaign)
    std::printf(
        "  the missions themselves are not playable yet: the campaign stops after the start-up\n");
  return 0;
}

}  // namespace app
