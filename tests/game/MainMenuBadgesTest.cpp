// The can-upgrade badges of the menu's tabs.

#include <gtest/gtest.h>

#include <string>

#include "MenuTestSupport.h"

namespace game::menu_test {
namespace {

// Both tests start from ReadySMG, which puts the save exactly at the upgrade threshold, so taking
// away a single card, a single unit of cash or the ownership is enough to flip the answer.
class MainMenuBadgesTest : public MenuTest {
 protected:
  // The first SMG, owned, with exactly what its next upgrade asks for.
  WeaponInGameData& ReadySMG() {
    WeaponInGameData& smg = *save->GetWeaponIngameData(WeaponType::SMG, 0);
    // The entry at index level describes the next upgrade, so a level equal to the list's size has
    // no entry left and counts as the top.
    const WeaponLevelData& next =
        save->GetWeaponUpdateData(WeaponType::SMG, smg.ID)->weaponLevelDatas[smg.level];
    smg.isOwned = true;
    smg.cards = next.cardsRequired;
    save->SetCash(next.updatePirce);
    return smg;
  }
};

struct UpgradeCase {
  const char* name;
  bool owned;
  int cardsShort;
  int cashShort;
  bool topLevel;
  bool expected;
};

TEST_F(MainMenuBadgesTest, AWeaponCanBeUpgradedWhenOwnedBelowTheTopWithCardsAndCash) {
  const UpgradeCase cases[] = {
      {"ready", true, 0, 0, false, true},
      {"not owned", false, 0, 0, false, false},
      {"one card short", true, 1, 0, false, false},
      {"one cash short", true, 0, 1, false, false},
      {"at the top level", true, 0, 0, true, false},
  };
  for (const UpgradeCase& c : cases) {
    WeaponInGameData& smg = ReadySMG();
    smg.isOwned = c.owned;
    smg.cards -= c.cardsShort;
    // ReadySMG left the cash equal to the price, so a cashShort of 1 lands just below it.
    save->SetCash(save->Cash() - c.cashShort);
    if (c.topLevel)
      smg.level = static_cast<std::int32_t>(
          save->GetWeaponUpdateData(WeaponType::SMG, smg.ID)->weaponLevelDatas.size());
    EXPECT_EQ(MainMenuUIManager::CanUpdateWeapon(smg), c.expected) << c.name;
    // ReadySMG restores ownership, cards and cash on the next pass but not the level, and it would
    // index past the end of weaponLevelDatas if the top level stayed.
    smg.level = 0;
  }
}

TEST_F(MainMenuBadgesTest, TheArmoryBadgeFollowsTheCashAndTheSoldierBadgeWaitsForLevelEleven) {
  ReadySMG();
  const std::int32_t price = save->Cash();
  save->SetCash(price - 1);
  MakeMenu(8);
  menu->goArmoryNotification = &Hidden("ArmoryBadge");
  menu->goSoldierNotification = &Hidden("SoldierBadge");
  save->AddCash(1);  // announces the change
  EXPECT_TRUE(menu->CanUpdateWeapon(0));
  EXPECT_TRUE(menu->goArmoryNotification->activeSelf());
  save->AddCash(-1);
  EXPECT_FALSE(menu->CanUpdateWeapon(0));
  EXPECT_FALSE(menu->goArmoryNotification->activeSelf());
  // The menu is still at level 8, so plenty of cash alone must not raise the flag.
  save->SetCash(1'000'000);
  menu->CheckCanUpdateSoldier();
  EXPECT_FALSE(menu->canUpdateSoidier) << "no soldier upgrades before level 11";
}

}  // namespace
}  // namespace game::menu_test
