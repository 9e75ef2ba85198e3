// The authored levels and maps: every template loads cleanly, every
// reference of the waves is in place, the guards of each cover are enemies of
// its wave, and every cover can be walked to on the map.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Json.h"
#include "engine/nav/NavMeshSurfaceSource.h"
#include "engine/nav/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/data/DataDefine.h"
#include "game/data/DataTableJson.h"
#include "game/mission/MapEnvironmentManager.h"
#include "game/mission/Points.h"

namespace game::level_test {
namespace {

struct AuthoredLevel {
  const char* path;
  bool training;  // training targets stand where they appear, with no cover
};
// The tests that loop over this list pick up a level added here. The two that count missions from
// 1 to 10 build their paths themselves and must be extended separately.
const AuthoredLevel kLevels[] = {
    {"Level/Level_Tut_SMG", true}, {"Level/Level_1", false},  {"Level/Level_2", false},
    {"Level/Level_3", false},      {"Level/Level_4", false},  {"Level/Level_5", false},
    {"Level/Level_6", false},      {"Level/Level_7", false},  {"Level/Level_8", false},
    {"Level/Level_9", false},      {"Level/Level_10", false},
};

// Works on the authored templates through the world's Templates service. The tests that need
// scenery make a level and its map, check them, and discard both before the next level, so that
// only one map stands in the world at a time.
class LevelContentTest : public MissionTest {
 protected:
  engine::Templates& Templates() { return world.Service<engine::Templates>(); }
  // The path must name a template with a LevelControl on its root object, because the result is a
  // reference and cannot stand for a missing one.
  LevelControl& Instantiate(const char* path) {
    engine::GameObject* object = Templates().Instantiate(path);
    EXPECT_NE(object, nullptr) << path;
    LevelControl* control = object ? object->GetComponent<LevelControl>() : nullptr;
    EXPECT_NE(control, nullptr) << path;
    return *control;
  }
  // The map of a level, made in the world on its own (maps all stand at the
  // origin); the caller destroys it.
  engine::GameObject* InstantiateMap(const LevelControl& control) {
    // The name comes from the level's own data: a mapID of 1 gives "Map/Map_1".
    engine::GameObject* map = Templates().Instantiate(fmt::format("Map/Map_{}", control.mapID));
    EXPECT_NE(map, nullptr) << control.mapID;
    return map;
  }
  // The frame after Destroy lets the removal go through before the caller makes anything new. Null
  // is accepted, and the frame still runs.
  void Discard(engine::GameObject* object) {
    if (object) world.Destroy(*object);
    world.Frame();
  }
};

TEST_F(LevelContentTest, LevelsLoadWithoutProblems) {
  for (const AuthoredLevel& l : kLevels) {
    SCOPED_TRACE(l.path);
    ASSERT_NE(Templates().Load(l.path), nullptr);
    EXPECT_TRUE(Templates().Problems().empty())
        << fmt::format("{}", fmt::join(Templates().Problems(), "\n"));
  }
}

// Goes through each level from waves to groups to enemy records, then to covers. Empty lists end
// the test, as later lines rely on an entry being there; a single bad record is only reported, so
// one run can show several.
TEST_F(LevelContentTest, WavesCoversAndEnemyRecordsAreComplete) {
  for (const AuthoredLevel& l : kLevels) {
    SCOPED_TRACE(l.path);
    LevelControl& control = Instantiate(l.path);
    EXPECT_TRUE(control.playerSpawnPoint);
    EXPECT_NE(Templates().Load(fmt::format("Map/Map_{}", control.mapID)), nullptr);
    ASSERT_FALSE(control.waveDatas.empty());
    for (size_t w = 0; w < control.waveDatas.size(); ++w) {
      SCOPED_TRACE(fmt::format("wave {}", w));
      const WaveData& wave = control.waveDatas[w];
      ASSERT_FALSE(wave.targetCovers.empty());
      ASSERT_FALSE(wave.enemyWaves.empty());
      // Ids are gathered over all groups of one wave, because a cover names its guards by id
      // alone. Groups {1, 2} and {2, 3} in the same wave fail on the second 2, but another wave
      // may use 2 again.
      std::set<std::int32_t> ids;
      for (const auto& group : wave.enemyWaves) {
        ASSERT_TRUE(group);
        // The search upwards from the group must end at this very control, which shows that the
        // wave's references were redirected when the template was copied.
        EXPECT_EQ(group->GetGameObject().GetComponentInParent<LevelControl>(), &control)
            << "a group of the copy, not of the prototype";
        ASSERT_FALSE(group->enemyModelList.empty());
        for (const EnemyModelData& e : group->enemyModelList) {
          EXPECT_TRUE(ids.insert(e.id).second) << "id " << e.id << " twice in the wave";
          EXPECT_TRUE(e.spawnPoint) << "enemy " << e.id;
          EXPECT_GT(e.maxHP, 0) << "enemy " << e.id;
          if (!l.training) {
            EXPECT_FALSE(e.patrolPoints.empty()) << "enemy " << e.id;
          }
          for (const auto& p : e.patrolPoints) EXPECT_TRUE(p) << "enemy " << e.id;
        }
      }
      // The covers come after the groups because the guard check needs the complete set of ids.
      for (const TargetCover& cover : wave.targetCovers) {
        EXPECT_TRUE(cover.targetPoint);
        for (const auto& p : cover.paths) EXPECT_TRUE(p);
        for (std::int32_t guard : cover.targetEnemyIndex)
          EXPECT_TRUE(ids.count(guard)) << "guard " << guard << " is no enemy of the wave";
      }
      EXPECT_TRUE(wave.targetCovers.front().targetEnemyIndex.empty())
          << "the wave's first cover is taken as the wave starts";
    }
  }
}

TEST_F(LevelContentTest, TheMapSetsItsLookAndMusic) {
  engine::GameObject* map = Templates().Instantiate("Map/Map_1");
  ASSERT_NE(map, nullptr);
  const auto* environment = map->GetComponent<MapEnvironmentManager>();
  ASSERT_NE(environment, nullptr);
  EXPECT_FALSE(environment->skyBoxMaterial.empty());
  EXPECT_EQ(environment->audioClips, (std::vector<std::string>{"BGM_Normandy"}));
  std::vector<engine::NavMeshSurfaceSource*> sources;
  map->GetComponentsInChildren(sources);
  // This is a lower bound, so scenery can be added to the map without touching the test.
  EXPECT_GE(sources.size(), 15u);
  for (const auto* source : sources)
    if (source->GetGameObject().GetName() != "Ground") {
      // The cover test further down casts its rays against the Obstacle layer alone, so scenery on
      // another layer would not count as shelter there.
      EXPECT_EQ(source->GetGameObject().GetLayer(), GameLayers::Obstacle)
          << source->GetGameObject().GetName();
    }
}

TEST_F(LevelContentTest, TheMapLoadsWithoutProblems) {
  ASSERT_NE(Templates().Load("Map/Map_1"), nullptr);
  EXPECT_TRUE(Templates().Problems().empty())
      << fmt::format("{}", fmt::join(Templates().Problems(), "\n"));
}

TEST_F(LevelContentTest, EveryCoverCanBeWalkedTo) {
  engine::Navigation& navigation = world.Service<engine::Navigation>();
  // One buffer serves all the path queries. Only the status is read, so each query may overwrite
  // the corners of the one before.
  std::array<glm::vec3, 64> corners{};
  auto reachable = [&](const glm::vec3& from, const glm::vec3& to) {
    // Any status other than Complete counts as not reachable.
    return navigation.CalculatePath(from, to, corners).status == engine::NavPathStatus::Complete;
  };
  for (const AuthoredLevel& l : kLevels) {
    SCOPED_TRACE(l.path);
    LevelControl& control = Instantiate(l.path);
    engine::GameObject* map = InstantiateMap(control);
    ASSERT_NE(map, nullptr);
    // The mesh is built again for each level from that level's map alone, and it must be in place
    // before the first path is asked for.
    engine::NavMeshBuildDescription description;
    engine::CollectNavMeshSources(*map, description);
    ASSERT_TRUE(navigation.Build(description));
    // This follows the player along his way and is not reset between waves. With covers A and B in
    // the first wave and C in the second, the legs tested are spawn to A, A to B and B to C.
    glm::vec3 at = control.playerSpawnPoint->GetTransform().position();
    for (const WaveData& wave : control.waveDatas) {
      for (const TargetCover& cover : wave.targetCovers) {
        const glm::vec3 target = cover.targetPoint->GetTransform().position();
        EXPECT_TRUE(reachable(at, target)) << cover.targetPoint->GetGameObject().GetName();
        at = target;
      }
      if (l.training) continue;
      // Each patrol point is tried straight from the enemy's spawn point, not from the patrol
      // point before it.
      for (const auto& group : wave.enemyWaves)
        for (const EnemyModelData& e : group->enemyModelList)
          for (const auto& p : e.patrolPoints)
            EXPECT_TRUE(
                reachable(e.spawnPoint->GetTransform().position(), p->GetTransform().position()))
                << "enemy " << e.id << " to " << p->GetGameObject().GetName();
    }
    Discard(map);
    Discard(&control.GetGameObject());
  }
}

// Every cover has its piece of scenery in front of it, solid, at the height
// the cover is used at: shots from the other side meet it.
TEST_F(LevelContentTest, EveryCoverHasSolidSceneryInFront) {
  engine::PhysicsWorld& physics = world.Service<engine::PhysicsWorld>();
  auto shielded = [&](const Point& point, float height) {
    const engine::Transform& t = point.GetTransform();
    engine::RaycastHit hit;
    // The ray starts at the given height above the point and runs 2 units the way the point faces,
    // so scenery behind or beside the point does not help.
    return physics.Raycast(t.position() + glm::vec3(0, height, 0), t.forward(), 2.0f, hit,
                           GameLayers::Mask(GameLayers::Obstacle));
  };
  for (const AuthoredLevel& l : kLevels) {
    SCOPED_TRACE(l.path);
    LevelControl& control = Instantiate(l.path);
    engine::GameObject* map = InstantiateMap(control);
    ASSERT_NE(map, nullptr);
    // The physics world must have the new map's colliders in their places before any ray is cast,
    // hence the frame and the sync.
    world.Frame();
    physics.SyncTransforms();
    std::vector<Point*> points;
    // Takes the points found under the level whether or not a wave names them as a cover; those
    // with no cover type are passed over in the loop.
    control.GetGameObject().GetComponentsInChildren(points);
    ASSERT_FALSE(points.empty());
    for (const Point* point : points) {
      const std::string& name = point->GetGameObject().GetName();
      if (point->coverType == CoverType::None) continue;
      // Two heights tell the kinds apart. Scenery 1 unit high stops the ray at 0.5 but not the one
      // at 1.5, which makes it a low cover; a high cover must stop both.
      EXPECT_TRUE(shielded(*point, 0.5f)) << name;
      if (point->coverType == CoverType::HightCover) {
        EXPECT_TRUE(shielded(*point, 1.5f)) << name << " is a high cover";
      } else {
        EXPECT_FALSE(shielded(*point, 1.5f)) << name << " is a low cover: he fires over it";
      }
    }
    // A map left behind would stay solid at the origin and could shelter the points of the next
    // level.
    Discard(map);
    Discard(&control.GetGameObject());
  }
}

// The fixed machine guns and rocket launchers stand on covers of their
// mission's way, so that the player walks into them; a mission played with
// the machine gun has one, and so does every mission with a tank.
TEST_F(LevelContentTest, GunsAndLaunchersStandOnThePlayersWay) {
  const auto table = DataTableJson::LoadTable<std::vector<LevelData>>(DataDefine::kLevelData);
  ASSERT_TRUE(table);
  for (int n = 1; n <= 10; ++n) {
    const std::string path = fmt::format("Level/Level_{}", n);
    SCOPED_TRACE(path);
    LevelControl& control = Instantiate(path.c_str());
    std::vector<glm::vec3> covers;
    bool tank = false;
    for (const WaveData& wave : control.waveDatas) {
      for (const TargetCover& cover : wave.targetCovers)
        covers.push_back(cover.targetPoint->GetTransform().position());
      for (const auto& group : wave.enemyWaves)
        for (const EnemyModelData& e : group->enemyModelList)
          tank = tank || e.enemyType == EnemyType::Tank;
    }
    // A position counts when it is less than 0.3 from some cover of any wave, height included: a
    // gun 0.2 away passes, one 0.4 away does not. Taking a Component lets guns and launchers share
    // the check.
    auto onTheWay = [&](const engine::Component& point) {
      const glm::vec3 at = point.GetTransform().position();
      return std::any_of(covers.begin(), covers.end(),
                         [&](const glm::vec3& c) { return glm::distance(c, at) < 0.3f; });
    };
    std::vector<MachineGunSpawnPoint*> guns;
    std::vector<RocketPoint*> rockets;
    control.GetGameObject().GetComponentsInChildren(guns);
    control.GetGameObject().GetComponentsInChildren(rockets);
    for (const auto* gun : guns) EXPECT_TRUE(onTheWay(*gun)) << gun->GetGameObject().GetName();
    for (const auto* r : rockets) EXPECT_TRUE(onTheWay(*r)) << r->GetGameObject().GetName();
    // Rows are indexed by the mission number itself, so row 0 belongs to none of the ten and the
    // table needs at least eleven rows.
    if ((*table)[static_cast<size_t>(n)].mainWeaponType == WeaponType::Machinegun) {
      EXPECT_FALSE(guns.empty()) << "a machine-gun mission without a gun";
    }
    if (tank) {
      EXPECT_FALSE(rockets.empty()) << "a tank and no rocket launcher";
    }
    Discard(&control.GetGameObject());
  }
}

// The key crates a mission places, as authored (each placement sets its id):
// one or two a mission, their ids unique within it, for the save remembers
// each mission's broken crates by id.
TEST_F(LevelContentTest, EachMissionHasOneOrTwoKeyCratesOfItsOwnIds) {
  for (int n = 1; n <= 10; ++n) {
    const std::string path = fmt::format("Level/Level_{}", n);
    SCOPED_TRACE(path);
    const auto text = engine::TextAssets::LoadText(path);
    ASSERT_TRUE(text);
    engine::Json document;
    std::string error;
    ASSERT_TRUE(engine::json::Parse(*text, document, error)) << error;
    // A multiset keeps repeated ids, so its size is the number of crates. Two crates with id 4
    // pass the limits of one and two but then fail the count; a plain set would show them as one.
    std::multiset<std::int64_t> ids;
    // A std::function, because the lambda calls itself by this name.
    std::function<void(const engine::Json&)> walk = [&](const engine::Json& o) {
      // The id is read from the components listed with the placement. A missing id counts as 0, so
      // two crates without one clash.
      if (o.value("template", "") == "Prop/KeyCrate")
        for (const auto& c : o.value("components", engine::Json::array()))
          if (c.value("type", "") == "KeyCrateControl") ids.insert(c["fields"].value("id", 0));
      // An object without children gives an empty array, which ends the recursion.
      for (const auto& child : o.value("children", engine::Json::array())) walk(child);
    };
    walk(document);
    EXPECT_GE(ids.size(), 1u);
    EXPECT_LE(ids.size(), 2u);
    for (std::int64_t id : ids) EXPECT_EQ(ids.count(id), 1u) << "key crate id " << id;
  }
}

}  // namespace
}  // namespace game::level_test
