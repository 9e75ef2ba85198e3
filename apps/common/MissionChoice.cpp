#include "apps/common/MissionChoice.h"

#include <fmt/format.h>

#include <cstdio>
#include <system_error>

#include "engine/core/World.h"
#include "engine/resources/TextAssets.h"
#include "game/data/DataController.h"
#include "game/data/DataTableCache.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveFileStore.h"
#include "game/mission/GameManager.h"
#include "game/mission/ISceneLoader.h"

namespace app {

std::string MissingMission(std::int32_t level) {
  game::DataTableCache tables;
  if (!tables.LoadLevelData()) return "the mission table Data/Level_Data cannot be read";
  // Asking the table for a mission it lacks is a caller's mistake: ask its size.
  if (static_cast<std::size_t>(level) >= tables.GetLevelDatas().size())
    return fmt::format("mission {} has no level: the mission table holds {} missions", level,
                       tables.GetLevelDatas().size());
  // The level the game will build for it, training missions included.
  const std::string path = game::LevelTemplatePath(level);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(
          engine::TextAssets::Root() / (path + std::string(engine::TextAssets::kExtension)), ec))
    return fmt::format("mission {} has no level: {} is not in the content", level, path);
  return {};
}

bool StageSave(const std::filesystem::path& folder, const game::GameDataSave& record,
               std::string_view program) {
  const game::SaveFileStore store(folder);
  std::error_code why;
  if (game::SaveFileStore::WriteTextAtomic(store.MainPath(), game::GameDataJson::Write(record),
                                           why))
    return true;
  std::fprintf(stderr, "%.*s: the save cannot be staged in %s: %s\n",
               static_cast<int>(program.size()), program.data(), store.MainPath().c_str(),
               why.message().c_str());
  return false;
}

void MissionChoice::Step(engine::World& world) {
  game::DataController* data = game::DataController::Instance();
  if (!data || !data->isInitData) return;
  if (!chosen_) {
    // What the map screen does when the player picks a mission.
    data->levelSelect = level_;
    data->difficultySelect = difficulty_;
    chosen_ = true;
  }
  // From mission 1 on the save opens the main menu; its play button is what
  // this stands for. The loader refuses a request while it is still bringing
  // the menu in, so the request is made until the menu has gone. The menu's
  // mission panel picks the newest mission at difficulty 0 as it comes in,
  // so the choice is made again with each request, as the player's taps on
  // the map would.
  if (level_ > 0 && world.GetActiveScene().GetName() == "MainMenu")
    if (game::ISceneLoader* loader = game::ISceneLoader::Of(&world)) {
      data->levelSelect = level_;
      data->difficultySelect = difficulty_;
      loader->LoadScene("GamePlay", "Mission_loading", true, false);
    }
}

}  // namespace app
