// The content check on a copy of the game's content with one file taken away
// or spoilt at a time: each kind of file the game reads is reported by name
// when it is missing or unreadable, and the untouched copy passes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/resources/TextAssets.h"
#include "game/ContentValidator.h"
#include "game/GameComponents.h"
#include "game/data/ContentRoot.h"
#include "support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// Spoils one file of the copy; paths are relative to the content root.
using Damage = std::function<void(const fs::path& root)>;

Damage Remove(const std::string& file) {
  return [file](const fs::path& root) { ASSERT_TRUE(fs::remove(root / file)) << file; };
}
Damage Write(const std::string& file, const std::string& text) {
  return [file, text](const fs::path& root) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file, std::ios::binary) << text;
  };
}
Damage MakePipe(const std::string& file) {
  return [file](const fs::path& root) {
    fs::remove(root / file);
    ASSERT_EQ(::mkfifo((root / file).c_str(), 0600), 0) << file;
  };
}

class ContentValidatorTest : public ::testing::Test {
 protected:
  void SetUp() override { FreshCopy(); }

  // The check reads only the JSON files; the art and sounds stay behind.
  void FreshCopy() {
    fs::remove_all(copy.path());
    fs::create_directories(copy.path());
    const fs::path source = DefaultContentRoot();
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
      const fs::path target = copy.path() / fs::relative(entry.path(), source);
      fs::create_directories(target.parent_path());
      fs::copy_file(entry.path(), target);
    }
  }

  ContentReport Validate() {
    engine::World world;
    const engine::World::Scope current(world);
    WorldSettings settings;
    settings.contentRoot = copy.path();
    PrepareWorld(world, std::move(settings));
    return ValidateContent(world);
  }

  static bool Mentions(const ContentReport& report, const std::string& text) {
    return std::any_of(report.problems.begin(), report.problems.end(),
                       [&](const std::string& p) { return p == text; });
  }

  testing_support::TempFolder copy{"mf-content"};
};

TEST_F(ContentValidatorTest, TheUntouchedCopyPassesAndEveryKindIsChecked) {
  const ContentReport report = Validate();
  for (const auto& p : report.problems) ADD_FAILURE() << p;
  EXPECT_EQ(report.tables, 17);
  EXPECT_EQ(report.scenes, 3);
  EXPECT_GE(report.templates, 4);
  EXPECT_GE(report.atlases, 1);
  EXPECT_EQ(report.audio, 1);
  EXPECT_EQ(report.localisation, 4) << "the list and three languages";
}

struct DamageCase {
  const char* name;
  Damage damage;
  std::string problem;  // the report's own line for it
};

TEST_F(ContentValidatorTest, EachMissingOrUnreadableFileIsReportedByName) {
  const std::string table = "Localization/Localization Table/";
  const DamageCase cases[] = {
      {"named scene", Remove("Scenes/GamePlay.json"), "scene Scenes/GamePlay is missing"},
      {"start-up scene", Remove("Scenes/Startup.json"), "scene Scenes/Startup is missing"},
      {"broken scene", Write("Scenes/MainMenu.json", "{\"roots\": ["),
       "scene Scenes/MainMenu cannot be read"},
      {"audio catalogue", Remove("Audio/Clips.json"), "audio catalogue Audio/Clips is missing"},
      {"broken audio catalogue", Write("Audio/Clips.json", "{\"clips\": 3}"),
       "audio catalogue Audio/Clips cannot be read"},
      {"language list", Remove("Localization/Locales.json"),
       "language list Localization/Locales is missing"},
      {"one language", Remove(table + "fr.json"),
       "localisation table Localization/Localization Table/fr is missing"},
      {"broken language", Write(table + "de.json", "[\"not a table\"]"),
       "localisation table Localization/Localization Table/de cannot be read"},
      {"table", Remove("Data/Build_Data.json"), "table Data/Build_Data is missing"},
      {"pipe for a table", MakePipe("Data/Level_Data.json"),
       "table Data/Level_Data cannot be read"},
      {"first mission", Remove("Level/Level_Tut_SMG.json"),
       "template Level/Level_Tut_SMG is missing"},
      {"broken template", Write("Level/Level_2.json", "{\"name\": \"Level_2\","),
       "template Level/Level_2 cannot be read"},
      {"mission without its control", Write("Level/Level_2.json", "{\"name\": \"Level_2\"}"),
       "template Level/Level_2 has no LevelControl"},
      {"mission's map", Write("Level/Level_9.json", R"({"name": "Level_9", "components": [
           {"type": "LevelControl", "fields": {"mapID": 9}}]})"),
       "map Map/Map_9 of Level/Level_9 is missing"},
      {"broken atlas", Write("UI/Atlases/Fx.json", "{\"sprites\": "),
       "sprite atlas UI/Atlases/Fx cannot be read"},
      {"broken animation controller", Write("Animation/Soldier.json", "{\"layers\": []}"),
       "animation controller Animation/Soldier cannot be read"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshCopy();
    c.damage(copy.path());
    const ContentReport report = Validate();
    EXPECT_TRUE(Mentions(report, c.problem)) << ::testing::PrintToString(report.problems);
  }
}

// A tiny mission on a map with one wall between x -2 and 2 at z 10: the
// player walks from the spawn at (-5, 5) to his cover at (5, 5), through a way
// point when one is given, and one enemy holds a point at z 20; from there he
// may move on (when `movesOn`) to a point behind the wall. `cover` is the
// cover's position and components.
constexpr const char* kOpenCover =
    R"("position": [5, 0, 5], "components": [{"type": "PlayerPoint"}])";
std::string TinyLevel(const std::string& wayPoint, float enemyX, bool movesOn = false,
                      const std::string& cover = kOpenCover) {
  const std::string paths = wayPoint.empty() ? "" : R"("Paths/WP")";
  const std::string way =
      wayPoint.empty()
          ? ""
          : R"(, {"name": "Paths", "children": [{"name": "WP", "position": )" + wayPoint + "}]}";
  return R"({"name": "Level_9", "components": [{"type": "LevelControl", "fields": {
    "mapID": 9, "playerSpawnPoint": "PlayerSpawn", "waveDatas": [{
      "targetCovers": [{"paths": [)" +
         paths + R"(], "targetPoint": "Cover", "targetEnemyIndex": []}],
      "enemyWaves": ["Group"]}]}}],
  "children": [
    {"name": "PlayerSpawn", "position": [-5, 0, 5]},
    {"name": "Cover", )" +
         cover + R"(},
    {"name": "EnemyCovers", "children": [{"name": "Far", "position": [)" +
         std::to_string(enemyX) + R"(, 0, 20], "rotation": [0, 180, 0],
      "components": [{"type": "EnemyPoint", "fields": {"nextPoint": ["EnemyCovers/Side"]}}]},
      {"name": "Side", "position": [-5, 0, 20], "rotation": [0, 180, 0],
      "components": [{"type": "EnemyPoint"}]}]},
    {"name": "Group", "components": [{"type": "EnemyWave", "fields": {"enemyModelList": [
      {"id": 1, "spawnPoint": "PlayerSpawn", "patrolPoints": ["EnemyCovers/Far"], "maxHP": 80,
       "canChangePatrolPoint": )" +
         std::string(movesOn ? "true" : "false") + R"(}]}}]})" + way + "]}";
}

// The player holds Cover (5, 5) until enemy 2 is dead, then moves to Behind
// (-2, 5), behind the wall; enemy 1 at (8, 20) guards nothing, so he is
// fought from Behind, where the wall hides him.
std::string TwoCoverLevel() {
  return R"({"name": "Level_9", "components": [{"type": "LevelControl", "fields": {
    "mapID": 9, "playerSpawnPoint": "PlayerSpawn", "waveDatas": [{
      "targetCovers": [{"targetPoint": "Cover", "targetEnemyIndex": []},
                       {"targetPoint": "Behind", "targetEnemyIndex": [2]}],
      "enemyWaves": ["Group"]}]}}],
  "children": [
    {"name": "PlayerSpawn", "position": [5, 0, 0]},
    {"name": "Cover", "position": [5, 0, 5], "components": [{"type": "PlayerPoint"}]},
    {"name": "Behind", "position": [-2, 0, 5], "components": [{"type": "PlayerPoint"}]},
    {"name": "EnemyCovers", "children": [{"name": "Far", "position": [8, 0, 20],
      "rotation": [0, 180, 0], "components": [{"type": "EnemyPoint"}]},
      {"name": "Near", "position": [6, 0, 20], "rotation": [0, 180, 0],
      "components": [{"type": "EnemyPoint"}]}]},
    {"name": "Group", "components": [{"type": "EnemyWave", "fields": {"enemyModelList": [
      {"id": 1, "spawnPoint": "PlayerSpawn", "patrolPoints": ["EnemyCovers/Far"], "maxHP": 80},
      {"id": 2, "spawnPoint": "PlayerSpawn", "patrolPoints": ["EnemyCovers/Near"],
       "maxHP": 80}]}}]}]})";
}

const char* const kTinyMap = R"({"name": "Map_9", "children": [
  {"name": "Wall", "layer": "Obstacle", "position": [0, 1.5, 10], "scale": [4, 3, 0.5],
   "components": [{"type": "BoxCollider"}]},
  {"name": "Marker", "position": [0, 1.5, 16], "scale": [40, 3, 0.5],
   "components": [{"type": "BoxCollider"}]}]})";

// A high cover just south of the wall, near its east end, leaning out east.
constexpr const char* kHighCoverEastEnd =
    R"("position": [1.65, 0, 9.3], "components": [{"type": "PlayerPoint", "fields": {
      "coverType": 1, "coverDirection": 1}}])";

struct LayoutCase {
  const char* name;
  std::string level;
  std::vector<std::string> problems;  // every problem the mission's layout has
};

TEST_F(ContentValidatorTest, AMissionWhoseWayOrSightIsBlockedBySceneryIsReported) {
  const std::string walk = "Level/Level_9: wave 1 walks from PlayerSpawn to Paths/WP through Wall";
  const std::string sight =
      "Level/Level_9: wave 1 cannot see EnemyCovers/Far (enemy 1) from Cover, where it is fought";
  const LayoutCase cases[] = {
      // The marker is no obstacle (no layer): sight passes it.
      {"clear way and sight", TinyLevel("", 8.0f), {}},
      {"way point behind the wall", TinyLevel("[3, 0, 12]", 8.0f), {walk}},
      {"enemy behind the wall", TinyLevel("[0, 0, 3]", -5.0f), {sight}},
      {"both", TinyLevel("[3, 0, 12]", -5.0f), {walk, sight}},
      {"moves on to a cover behind the wall",
       TinyLevel("", 8.0f, true),
       {"Level/Level_9: wave 1 cannot see EnemyCovers/Side (enemy 1) from Cover, where it is "
        "fought"}},
      // Seen from the first cover, but the player leaves it before the
      // soldier dies (he guards nothing) and fights him from the second.
      {"seen only from a cover the player has left",
       TwoCoverLevel(),
       {"Level/Level_9: wave 1 cannot see EnemyCovers/Far (enemy 1) from Behind, where it is "
        "fought"}},
      // Behind the wall's east end, stepping out east to fire: his chest
      // clears the end either way, but the view he aims with stands behind
      // his shoulder, turned to the enemy, and the wall fills it from straight
      // ahead to the west.
      {"aiming past the east end, enemy to the north-east",
       TinyLevel("", 8.0f, false, kHighCoverEastEnd),
       {}},
      {"aiming past the east end, enemy straight ahead past the wall",
       TinyLevel("", 0.0f, false, kHighCoverEastEnd),
       {sight}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    FreshCopy();
    Write("Map/Map_9.json", kTinyMap)(copy.path());
    Write("Level/Level_9.json", c.level)(copy.path());
    const ContentReport report = Validate();
    std::vector<std::string> layout;
    for (const std::string& p : report.problems)
      if (p.rfind("Level/Level_9:", 0) == 0) layout.push_back(p);
    EXPECT_EQ(layout, c.problems);
  }
}

// A gun point a little behind a wall of the given height, on a map of its own.
TEST_F(ContentValidatorTest, AMachineGunThatWouldFireIntoItsOwnCoverIsReported) {
  const auto map = [](float height) {
    return R"({"name": "Map_9", "children": [
      {"name": "Parapet", "layer": "Obstacle", "position": [0, )" +
           std::to_string(height / 2.0f) + R"(, 10], "scale": [3, )" + std::to_string(height) +
           R"(, 0.8], "components": [{"type": "BoxCollider"}]}]})";
  };
  const std::string level = R"({"name": "Level_9", "components": [{"type": "LevelControl",
    "fields": {"mapID": 9}}], "children": [
    {"name": "Gun", "template": "Weapon/MachineGunPoint", "position": [0, 0, 9.1]}]})";
  struct Case {
    const char* name;
    float wall;
    bool reported;
  };
  const Case cases[] = {
      {"waist-high sandbags: the barrel clears them", 1.0f, false},
      {"a wall at the gunner's chest: the gun fires into it", 1.4f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshCopy();
    Write("Map/Map_9.json", map(c.wall))(copy.path());
    Write("Level/Level_9.json", level)(copy.path());
    const ContentReport report = Validate();
    EXPECT_EQ(Mentions(report, "Level/Level_9: the gun Weapon/MG_Anvil at Gun fires into Parapet"),
              c.reported)
        << ::testing::PrintToString(report.problems);
  }
}

TEST_F(ContentValidatorTest, AGoodAnimationControllerIsLoadedAndCounted) {
  const int authored = Validate().animations;
  Write("Animation/Stand.json",
        R"({"layers": [{"name": "Base", "states": [{"name": "Idle"}]}]})")(copy.path());
  const ContentReport report = Validate();
  EXPECT_TRUE(report.Ok()) << ::testing::PrintToString(report.problems);
  EXPECT_EQ(report.animations, authored + 1);
}

}  // namespace
}  // namespace game
