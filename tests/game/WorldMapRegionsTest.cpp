// The world map: which regions are crossed, current and locked for the
// player's level, the current region's two edges, the bar's growth after a
// return to the menu, and the regions' labels.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "WorldMapTestSupport.h"
#include "engine/ui/Image.h"
#include "game/ui/map/MapControl.h"
#include "game/ui/map/RegionElement.h"
#include "game/ui/map/RegionMaterial.h"

namespace game::level_test {
namespace {

class WorldMapRegionsTest : public WorldMapTest {
 protected:
  MapControl& MakeMap(int playerLevel) {
    SetPlayerLevel(playerLevel);
    root = &Spawn("WorldMap");
    world.Frame();
    return Part<MapControl>(*root, "");
  }
  // "C" crossed, "P" the progress look, "L" locked; lock and info checked
  // to match.
  std::string Looks() {
    MapControl& map = Part<MapControl>(*root, "");
    std::string out;
    for (const auto& handle : map.regionElements) {
      const RegionElement& region = *handle.Get();
      const RegionMaterial* look = region.Material();
      const bool locked = region.goLock->activeSelf();
      const bool info = region.goInfo->activeSelf();
      if (look == map.greenMaterial.Get() && !locked && info)
        out += 'C';
      else if (look == map.processMaterial.Get() && !locked && info)
        out += 'P';
      else if (look == map.blackMaterial.Get() && locked && !info)
        out += 'L';
      else
        out += '?';
    }
    return out;
  }
  float Edge(std::string_view name) {
    return Part<MapControl>(*root, "").processMaterial->GetFloat(name).value_or(-1.0f);
  }
  float Left() { return Edge(RegionMaterial::kLeftRegionEnd); }
  float Right() { return Edge(RegionMaterial::kRightRegionStart); }

  engine::GameObject* root = nullptr;
};

TEST_F(WorldMapRegionsTest, RegionsAndEdgesFollowThePlayersLevel) {
  struct Case {
    int level;
    std::string looks;
    float left, right;
  };
  // The table: 0, 1/6 ... 5/6, 1, then sevenths in regions 1 to 4, sixths
  // in region 5, ending on 6, 6.
  for (const Case& c : {Case{0, "PLLLLL", 0.0f, 0.0f},  // the training mission's save
                        Case{1, "PLLLLL", 0.0f, 0.0f},  // both edges from entry 0
                        Case{2, "PLLLLL", 0.0f, 0.1667f},
                        Case{7, "PLLLLL", 0.8333f, 1.0f},  // the last step of region 0
                        Case{8, "CPLLLL", 0.0f, 0.1429f}, Case{40, "CCCCCP", 0.6667f, 0.8333f},
                        Case{41, "CCCCCP", 0.8333f, 1.0f},
                        Case{60, "CCCCCC", 0.0f, 0.0f}}) {  // past the table: its end
    SCOPED_TRACE(c.level);
    MakeMap(c.level);
    EXPECT_EQ(Looks(), c.looks);
    EXPECT_NEAR(Left(), c.left, 1e-4f);
    EXPECT_NEAR(Right(), c.right, 1e-4f);
    world.Destroy(*root);
    world.Frame();
  }
}

TEST_F(WorldMapRegionsTest, TheCurrentRegionPaintsItsEdgesAndTheOthersTheirColour) {
  MakeMap(10);  // region 1, from 2/7 to 3/7
  world.Frame();
  const auto fill = [&](std::string_view path) { return Part<engine::Image>(*root, path); };
  EXPECT_NEAR(fill("Regions/Region_2/LeftEdge").fillAmount(), 0.2857f, 1e-4f);
  EXPECT_NEAR(fill("Regions/Region_2/RightEdge").fillAmount(), 0.4286f, 1e-4f);
  MapControl& map = Part<MapControl>(*root, "");
  EXPECT_EQ(fill("Regions/Region_2/LeftEdge").color(), map.processMaterial->leftColor);
  EXPECT_EQ(fill("Regions/Region_2").color(), map.processMaterial->color);
  EXPECT_EQ(fill("Regions/Region_1").color(), map.greenMaterial->color);
  EXPECT_EQ(fill("Regions/Region_1/LeftEdge").fillAmount(), 0.0f);
  EXPECT_EQ(fill("Regions/Region_3").color(), map.blackMaterial->color);
  EXPECT_EQ(fill("Regions/Region_3/RightEdge").fillAmount(), 0.0f);
}

TEST_F(WorldMapRegionsTest, AfterAReturnTheBarCatchesUpThenShowsTheNextWin) {
  MakeMap(6);         // the last visit drew region 0 from 4/6 to 5/6
  SetPlayerLevel(7);  // a win took the player into region 1
  SceneLoaded();
  Wait(0.45);
  EXPECT_NEAR(Left(), 0.6667f, 1e-4f) << "nothing moves for half a second";
  EXPECT_EQ(Looks(), "PLLLLL");
  Wait(0.1);
  EXPECT_EQ(Looks(), "PLLLLL") << "redrawn for the previous level first";
  EXPECT_NEAR(Right(), 1.0f, 1e-4f);
  const float early = Left();
  EXPECT_GT(early, 0.8333f);
  EXPECT_LT(early, 1.0f);
  Wait(0.5);
  // The left edge reached the end of region 0; region 1 takes over with
  // both edges at the player's place, and the right one grows to the next
  // level's.
  EXPECT_EQ(Looks(), "CPLLLL");
  EXPECT_NEAR(Left(), 0.0f, 1e-4f);
  EXPECT_LT(Right(), 0.1429f);
  Wait(0.6);
  EXPECT_NEAR(Left(), 0.0f, 1e-4f);
  EXPECT_NEAR(Right(), 0.1429f, 1e-4f);
}

TEST_F(WorldMapRegionsTest, TheMapStopsListeningWhenDestroyed) {
  const int before = bus->SubscriberCount(VellMessageType::OnSceneLoaded);
  MakeMap(3);
  EXPECT_EQ(bus->SubscriberCount(VellMessageType::OnSceneLoaded), before + 1);
  world.Destroy(*root);
  world.Frame();
  EXPECT_EQ(bus->SubscriberCount(VellMessageType::OnSceneLoaded), before);
  SceneLoaded();
  Wait(1.5);  // no routine of a destroyed map runs
}

TEST_F(WorldMapRegionsTest, RegionLabelsCountTheMissionsLeftOrSayComingSoon) {
  struct Case {
    int unlockLevel;
    int level;
    std::string text;
  };
  for (const Case& c :
       {Case{14, 10, "Missions left to unlock: 4"}, Case{14, 13, "Missions left to unlock: 1"},
        Case{14, 14, ""},  // open: the label is left alone
        Case{40, 3, "Missions left to unlock: 37"}, Case{45, 3, "Coming soon"},
        Case{45, 50, "Coming soon"}}) {
    SCOPED_TRACE(fmt::format("unlock {} at {}", c.unlockLevel, c.level));
    SetPlayerLevel(c.level);
    root = &Spawn("WorldMap");
    Part<RegionElement>(*root, "Regions/Region_3").unlockLevel = c.unlockLevel;
    world.Frames(3);
    EXPECT_EQ(TextOf(*root, "Regions/Region_3/Lock/Left"), c.text);
    world.Destroy(*root);
    world.Frame();
  }
}

}  // namespace
}  // namespace game::level_test
