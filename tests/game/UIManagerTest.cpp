// The screen manager: reward packs shown panel after panel, crates kept when
// no crate screen can open them, the notice and the flying currency icons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/ui/Image.h"
#include "game/props/ItemProp.h"
#include "game/props/KeyEffect.h"
#include "game/ui/KeyEffectHud.h"
#include "game/ui/results/KeyLootView.h"
#include "game/ui/results/OwedCrates.h"

namespace game::menu_test {
namespace {

using Screens = std::vector<std::string>;

// Works on the screen manager that the base fixture provides as ui and reads the outcome from the
// save, from the messages caught in crates, from the panels shown and from the direct children of
// the manager's object.
class UIManagerTest : public MenuTest {
 protected:
  // The crate screen is the stand-in "Panel"; the reward list and the
  // new-weapon panel are the game's own.
  void UsePanels() { ui->lootBoxPanelController = "Menu/Panel"; }
  // Adds one for each caught message of the crate type. It stays at zero unless the test has
  // subscribed crates to the bus first.
  int CratesOpened() {
    int n = 0;
    for (const Message& m : crates.seen) n += m.type == VellMessageType::OnOpenCrate;
    return n;
  }
  // The flying icons on their way.
  int IconsInFlight() {
    int n = 0;
    engine::GameObject& root = ui->GetGameObject();
    for (int i = 0; i < root.ChildCount(); ++i) {
      engine::GameObject* child = root.GetChild(i);
      // Both conditions matter: other children of the manager are not icons, and an icon that has
      // been switched off but is still a child no longer counts as flying.
      n += child->activeSelf() && child->GetComponent<ItemProp>() != nullptr;
    }
    return n;
  }
  // Keeps whole messages in the order they arrive. The bus is given the address of this fixture
  // member, so a test that subscribes it also removes it before the fixture goes away.
  struct CrateCounter : IMessageHandle {
    std::vector<Message> seen;
    void Handle(const Message& m) override { seen.push_back(m); }
  } crates;
};

TEST_F(UIManagerTest, PlugsItselfIntoTheMissionLinksWhileItExists) {
  MissionLinks& links = MissionLinks::Of(world);
  EXPECT_EQ(links.rewards.Get(), ui);
  EXPECT_EQ(links.popups.Get(), ui);
  // The links are read only after a frame has run, so the test does not demand that they are empty
  // the moment Destroy returns.
  world.Destroy(ui->GetGameObject());
  world.Frame();
  EXPECT_FALSE(links.rewards);
  EXPECT_FALSE(links.popups);
}

TEST_F(UIManagerTest, AKeyPickedUpShowsTheKeyCounterThatLightsTheNewKeyAndHides) {
  IKeyEffect* effect = PropLinks::Of(world).keyEffect.Get();
  ASSERT_NE(effect, nullptr);
  // A HUD that comes later leaves the key to the screen manager.
  world.CreateObject("Hud").AddComponent<KeyEffectHud>();
  EXPECT_EQ(PropLinks::Of(world).keyEffect.Get(), effect);
  save->GetGameData().key = 2;  // the key crate has just added the second
  effect->SpawmKeyEffect();
  world.Frame();
  KeyLootView* view = ui->GetGameObject().GetComponentInChildren<KeyLootView>();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetGameObject().activeSelf());
  // The loop ends as soon as the counter hides. The limit of 600 frames turns a counter that never
  // hides into a failed check below instead of an endless test.
  for (int frames = 0; frames < 600 && view->GetGameObject().activeSelf(); ++frames) world.Frame();
  EXPECT_FALSE(view->GetGameObject().activeSelf()) << "the counter slides out and hides";
  ASSERT_EQ(view->keyIcons.size(), 3u);
  // Takes the red channel as the sign: above one half is lit. With two keys in the save, slots 0
  // and 1 must pass and slot 2 must not. The size check before it keeps the three indices in
  // range.
  const auto lit = [&](int i) { return view->keyIcons[static_cast<size_t>(i)]->color().x > 0.5f; };
  EXPECT_TRUE(lit(0));
  EXPECT_TRUE(lit(1)) << "the new key's slot lights";
  EXPECT_FALSE(lit(2));
}

TEST_F(UIManagerTest, AnEmptyPackCompletesAtOnce) {
  int completed = 0;
  // No frame runs between the call and the check, so the callback has to come from inside the call
  // itself.
  ui->GetPackReward(Pack{}, [&] { ++completed; });
  EXPECT_EQ(completed, 1);
}

TEST_F(UIManagerTest, APackShowsWeaponsThenEachCrateMultiTimesThenTheMultipliedItems) {
  UsePanels();
  bus->AddSubcriber(VellMessageType::OnOpenCrate, &crates);
  Pack pack;
  // This entry names the weapon that is looked up below as type Sniper, number 1.
  pack.Weapons = {KeyValue("2_1", "1")};
  pack.Crates = {KeyValue("SmallCrate", "1")};
  pack.Items = {KeyValue("Cash", "150"), KeyValue("Grenade", "2")};
  const std::int32_t cash = save->Cash();
  const std::int32_t grenades = save->Grenade();
  WeaponInGameData* sniper = save->GetWeaponIngameData(WeaponType::Sniper, 1);
  ASSERT_NE(sniper, nullptr);
  // The weapon must start out not owned, or the ownership check in the loop would pass without the
  // pack having given anything.
  ASSERT_FALSE(sniper->isOwned);
  int completed = 0;
  // The factor 2 turns 150 cash into 300, 2 grenades into 4 and the single crate into two crate
  // screens. The weapon still gets one panel.
  ui->GetPackReward(pack, 2, [&] { ++completed; });
  EXPECT_EQ(save->Cash(), cash + 300) << "items are paid at once";
  EXPECT_EQ(save->Grenade(), grenades + 4);
  EXPECT_EQ(analytics->events, std::vector<std::string>{"UNLOCK_" + sniper->ID + "_IAP"});
  // The weapon, the crate twice, the items: one panel at a time.
  const char* panels[] = {"CollectWeaponPanel", "Panel", "Panel", "RewardPanel"};
  // Messages expected while each panel is up: none at the weapon, one at the first crate, two at
  // the second and still two at the item list. A crate's message therefore comes with its own
  // screen, not for both crates at the start.
  const int expectedCrates[] = {0, 1, 2, 2};
  for (int step = 0; step < 4; ++step) {
    Settle();
    ASSERT_EQ(Shown(), Screens{panels[step]}) << "step " << step;
    EXPECT_TRUE(save->GetWeaponIngameData(WeaponType::Sniper, 1)->isOwned);
    EXPECT_EQ(CratesOpened(), expectedCrates[step]) << "step " << step;
    // Completion must wait until the last panel is closed, so it is still zero while the item list
    // is on show.
    EXPECT_EQ(completed, 0);
    Close(panels[step]);
  }
  Settle();
  EXPECT_EQ(Shown(), Screens{});
  EXPECT_EQ(completed, 1);
  bus->RemoveSubcriber(VellMessageType::OnOpenCrate, &crates);
}

TEST_F(UIManagerTest, CratesWithoutACrateScreenStayOwedAndTheChainGoesOn) {
  // UsePanels is not called here, which leaves the manager without a crate screen to open.
  Pack pack;
  pack.Crates = {KeyValue("MediumCrate", "1")};
  int completed = 0;
  ui->GetPackReward(pack, 3, [&] { ++completed; });
  EXPECT_EQ(completed, 1);
  int closed = 0;
  ui->OpenLootBox("SmallCrate", true, [&] { ++closed; });
  EXPECT_EQ(closed, 1);
  // One crate times 3 gives three equal entries, kept as duplicates, and the later single crate
  // goes behind them. The flag is true only for the crate that OpenLootBox was called for with
  // true.
  const std::vector<KeyValue> owed = {
      OwedCrate("MediumCrate", false), OwedCrate("MediumCrate", false),
      OwedCrate("MediumCrate", false), OwedCrate("SmallCrate", true)};
  EXPECT_EQ(save->GetGameData().unopenedRewardCrates, owed);
}

TEST_F(UIManagerTest, ANewPackAbandonsTheOneOnShow) {
  UsePanels();
  Pack first;
  // Two crates, so that a chain still alive would show itself: closing the first would bring up
  // another crate screen.
  first.Crates = {KeyValue("SmallCrate", "1"), KeyValue("SmallCrate", "1")};
  int firstDone = 0, secondDone = 0;
  ui->GetPackReward(first, [&] { ++firstDone; });
  Settle();
  ASSERT_EQ(Shown(), Screens{"Panel"});
  Pack second;
  second.Items = {KeyValue("Gold", "5")};
  ui->GetPackReward(second, [&] { ++secondDone; });
  Settle();
  // The new pack starts without closing the old panel, so both are on show for now.
  ASSERT_EQ(Shown(), (Screens{"Panel", "RewardPanel"}));
  Close("Panel");  // the old crate closes: it must not move the new pack on
  Settle();
  EXPECT_EQ(Shown(), Screens{"RewardPanel"});
  EXPECT_EQ(secondDone, 0);
  Close("RewardPanel");
  Settle();
  // The callback of the abandoned pack is dropped, not called late.
  EXPECT_EQ(firstDone, 0);
  EXPECT_EQ(secondDone, 1);
}

TEST_F(UIManagerTest, FiveHundredCashFlyTwentyIconsThatGoBackToThePool) {
  // Icons do not match the amount one to one: 500 cash gives 20 icons, while 3 metals further down
  // give 3. The sound is checked before time moves on, and there is one pop for the whole burst.
  ui->SpawmCashsEffect({100, 100}, {900, 1800}, {120, 120}, {60, 60}, 500);
  EXPECT_EQ(IconsInFlight(), 20);
  EXPECT_EQ(audio->sfx, std::vector<std::string>{"reward_pop"});
  world.RunFor(4.0);
  EXPECT_EQ(IconsInFlight(), 0);
  ui->SpawmMetalsEffect({100, 100}, {900, 1800}, {120, 120}, {60, 60}, 3);
  EXPECT_EQ(IconsInFlight(), 3);
}

TEST_F(UIManagerTest, ANewNoticeRestartsTheStaySoOnlyTheLatestStays) {
  ui->SendNoti("You_not_enough_cash");
  world.RunFor(1.2);
  ASSERT_TRUE(ui->notiControl);
  NotiControl& noti = *ui->notiControl;
  EXPECT_EQ(noti.notiTxt->text(), "Not enough cash, soldier!");
  // The second notice comes at 1.2 s. At 2.4 s it is 1.2 s old and fully visible, and at 3.2 s it
  // is 2.0 s old and gone. A stay still counted from the first notice would have ended by 2.0 s,
  // before the check at 2.4 s.
  ui->SendNoti("You_not_enough_gold");
  world.RunFor(1.2);
  EXPECT_EQ(noti.notiTxt->text(), "Not enough gold, soldier!");
  EXPECT_FLOAT_EQ(noti.canvasGroup->alpha, 1.0f) << "still on show 2.4 s after the first";
  world.RunFor(0.8);
  EXPECT_FLOAT_EQ(noti.canvasGroup->alpha, 0.0f);
}

}  // namespace
}  // namespace game::menu_test
