#include "game/ContentValidator.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "engine/scenes/SceneLoader.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/data/DataDefine.h"
#include "game/data/DataTableJson.h"

namespace game {
namespace {

// Folders whose files are not object templates.
bool IsTemplateFolder(const std::string& top) {
  static const char* const kNotTemplates[] = {"Data",  "Scenes",    "Localization",
                                              "Audio", "Animation", "Art"};
  return std::none_of(std::begin(kNotTemplates), std::end(kNotTemplates),
                      [&](const char* n) { return top == n; });
}

template <typename T>
void CheckTable(std::string_view resource, ContentReport& report) {
  ++report.tables;
  if (!DataTableJson::LoadTable<T>(resource))
    report.problems.push_back(fmt::format("table {} cannot be read", resource));
}

}  // namespace

ContentReport ValidateContent(engine::World& world) {
  ContentReport report;
  engine::LogCapture log;

  CheckTable<std::vector<LevelData>>(DataDefine::kLevelData, report);
  for (auto type :
       {WeaponType::SMG, WeaponType::ShotGun, WeaponType::Sniper, WeaponType::Machinegun})
    CheckTable<std::vector<WeaponInGameData>>(DataDefine::FirstWeaponInGameDataResource(type),
                                              report);
  CheckTable<std::vector<SoldierInGameData>>(DataDefine::kFirstSoldierInGameData, report);
  CheckTable<WeaponUpdateDatas>(DataDefine::kWeaponUpdateData, report);
  CheckTable<SoldierUpdateDatas>(DataDefine::kSoldierUpdateData, report);
  CheckTable<ShopWeaponDatas>(DataDefine::kShopWeaponData, report);
  CheckTable<UnlockWeaponDatas>(DataDefine::kUnlockWeaponData, report);
  CheckTable<std::vector<KeyValue>>(DataDefine::kAirdropWeaponData, report);
  CheckTable<std::vector<AirdropRate>>(DataDefine::kAirdropRate, report);
  CheckTable<std::vector<BuildData>>(DataDefine::kBuildData, report);
  CheckTable<std::vector<float>>(DataDefine::kMapProcessData, report);
  CheckTable<std::vector<BattlePassLevelData>>(DataDefine::kBattlePassLevelData, report);
  CheckTable<std::vector<BattlePassMissionsData>>(DataDefine::kBattlePassMissionData, report);
  CheckTable<OfferSettings>(DataDefine::kOfferSettings, report);

  const std::filesystem::path root = engine::TextAssets::Root();
  std::vector<std::string> templates, scenes, atlases;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file() || it->path().extension() != engine::TextAssets::kExtension)
      continue;
    const auto relative =
        std::filesystem::relative(it->path(), root).replace_extension("").generic_string();
    const std::string top = relative.substr(0, relative.find('/'));
    constexpr std::string_view kAtlases = "UI/Atlases/";
    if (top == "Scenes")
      scenes.push_back(relative.substr(top.size() + 1));
    else if (relative.rfind(kAtlases, 0) == 0)
      atlases.push_back(relative.substr(kAtlases.size()));
    else if (IsTemplateFolder(top) && relative.find('/') != std::string::npos)
      templates.push_back(relative);
  }
  std::sort(templates.begin(), templates.end());
  std::sort(scenes.begin(), scenes.end());

  auto& loader = world.Service<engine::Templates>();
  for (const auto& path : templates) {
    ++report.templates;
    if (!loader.Load(path))
      report.problems.push_back(fmt::format("template {} cannot be loaded", path));
  }
  for (const auto& name : atlases) {
    ++report.atlases;
    if (!world.Service<engine::SpriteAtlases>().Load(name))
      report.problems.push_back(fmt::format("sprite atlas {} cannot be loaded", name));
  }
  for (const auto& name : scenes) {
    ++report.scenes;
    engine::Scene& scratch = world.CreateScene("validate:" + name);
    if (!world.Service<engine::SceneLoader>().BuildInto(name, scratch))
      report.problems.push_back(fmt::format("scene {} cannot be read", name));
    world.UnloadScene(scratch);
  }
  // Every warning or error the loaders logged is a problem of the content.
  for (const auto& line : log.Lines())
    if (line.level != engine::LogLevel::Info) report.problems.push_back(line.text);
  return report;
}

}  // namespace game
