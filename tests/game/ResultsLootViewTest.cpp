// The small reward views: which key slots light and when, the grenade
// counter ticking up as each flying grenade lands, and the reward list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/SmartPool.h"
#include "game/props/ItemProp.h"
#include "game/ui/results/GrenadeLootView.h"
#include "game/ui/results/KeyLootView.h"
#include "game/ui/results/RewardPanelController.h"

namespace game::level_test {
namespace {

class ResultsLootViewTest : public MissionTest {
 protected:
  // A key view with `slots` key slots, started once it is made.
  KeyLootView& MakeKeyView(int slots) {
    engine::GameObject& object = world.CreateObject("KeyLootView");
    // Inactive while the slots are added, so the view starts with its full lists when it is
    // switched on.
    object.SetActive(false);
    auto& view = object.AddComponent<KeyLootView>();
    for (int i = 0; i < slots; ++i) {
      engine::GameObject& icon = object.CreateChild("Key" + std::to_string(i));
      // Icon and flight target are appended together, so index i means the same slot in both
      // lists.
      view.keyIcons.emplace_back(&icon.AddComponent<engine::Image>());
      view.targetTrans.emplace_back(&icon.AddComponent<engine::RectTransform>());
    }
    engine::GameObject& key = object.CreateChild("FlyingKey");
    view.keyItemTrans = &key.AddComponent<engine::RectTransform>();
    object.SetActive(true);
    world.Frame();
    return view;
  }
  static std::vector<bool> Lit(const KeyLootView& view) {
    std::vector<bool> lit;
    // A slot counts as lit when the red part of its colour is above one half.
    for (const auto& icon : view.keyIcons) lit.push_back(icon->color().x > 0.5f);
    return lit;
  }
};

TEST_F(ResultsLootViewTest, TheNewKeyLightsItsSlotOnceItHasFlown) {
  // The new key is already counted: with 2 in the save, one was held before and fills slot 0, and
  // the second flies to slot 1.
  data->SetKey(2);
  KeyLootView& view = MakeKeyView(3);
  EXPECT_EQ(view.keyCount, 2);
  EXPECT_EQ(Lit(view), (std::vector<bool>{true, false, false})) << "the key held before";
  EXPECT_EQ(audio->sfx, (std::vector<std::string>{"KeyCollect"}));
  // The checks fall at 1.4 and 1.6 s, before and after the landing. The flying key is hidden then,
  // while the view stays up a little longer and is gone by 2.2 s.
  Wait(1.4);
  EXPECT_EQ(Lit(view), (std::vector<bool>{true, false, false})) << "still flying";
  Wait(0.2);
  EXPECT_EQ(Lit(view), (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(view.keyItemTrans->GetGameObject().activeSelf());
  EXPECT_TRUE(view.GetGameObject().activeSelf());
  Wait(0.6);
  EXPECT_FALSE(view.GetGameObject().activeSelf());
}

TEST_F(ResultsLootViewTest, TheFirstKeyAndAKeyBeyondTheSlotsLandInRange) {
  data->SetKey(0);
  KeyLootView& first = MakeKeyView(3);
  // A save without keys is shown as 1, so the flight has slot 0 as its target and not an index
  // below zero.
  EXPECT_EQ(first.keyCount, 1);
  EXPECT_EQ(Lit(first), (std::vector<bool>{false, false, false}));
  // Five keys with three slots: the target is held to the last slot, so all three end up lit and
  // nothing past the list is touched.
  data->SetKey(5);
  KeyLootView& many = MakeKeyView(3);
  // One wait serves both views, as the first was made just a frame earlier.
  Wait(1.6);
  EXPECT_EQ(Lit(first), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Lit(many), (std::vector<bool>{true, true, true}));
}

TEST_F(ResultsLootViewTest, TheGrenadeCounterTicksUpAsEachGrenadeLands) {
  // Put in the world before the effect runs, so that a pool exists by then.
  world.CreateObject("Pool").AddComponent<Korvane::Tools::SmartPool>();
  engine::GameObject& object = world.CreateObject("GrenadeLootView");
  auto& view = object.AddComponent<GrenadeLootView>();
  view.grenadeTxt = &object.CreateChild("Count").AddComponent<engine::Text>();
  engine::GameObject& target = object.CreateChild("Target");
  view.targetRectTrans = &target.AddComponent<engine::RectTransform>();
  engine::GameObject& proto = world.CreateObject("Grenade");
  proto.AddComponent<engine::RectTransform>();
  proto.AddComponent<engine::Image>();
  auto& icon = proto.AddComponent<ItemProp>();
  icon.icon = proto.GetComponent<engine::Image>();
  icon.imageRectTrans = proto.GetComponent<engine::RectTransform>();
  // The prototype is switched off so that it is not itself seen among the flying grenades.
  proto.SetActive(false);
  view.grenadeTemplate = &icon;
  world.Frame();

  data->SetGrenade(5);  // three of them just won
  view.SpawmGrenadeEffect(glm::vec3(500.0f, 900.0f, 0.0f), 3);
  // The save already holds the won grenades, so the counter starts at 5 - 3 = 2 and climbs back to
  // 5 as they land.
  EXPECT_EQ(view.amount, 2);
  EXPECT_EQ(view.grenadeTxt->text(), "2");
  Wait(4.0);
  EXPECT_EQ(view.amount, 5);
  EXPECT_EQ(view.grenadeTxt->text(), "5");
  EXPECT_FALSE(object.activeSelf()) << "the counter slid out and hid";
}

TEST_F(ResultsLootViewTest, TheRewardListFillsRowsOfThreeAndNamesCardsByTheirWeapon) {
  engine::GameObject& parent = world.CreateObject("Panels");
  // Seven entries, two of which must be dropped: "Bogus" is no known reward, and "Card_x_1" has a
  // letter where a number belongs. The index in "Card_0_0" is replaced by the weapon's ID, giving
  // "Card_0_SMG_Harrier".
  const std::vector<KeyValue> items = {
      {"Cash", "100"},    {"Gold", "5"},     {"Bogus", "1"},  {"Metal", "30"},
      {"Card_0_0", "10"}, {"Card_x_1", "3"}, {"MedKit", "2"},
  };
  RewardPanelController* panel =
      RewardPanelController::Spawm(world, "UI/Results/RewardPanel", &parent, items);
  ASSERT_NE(panel, nullptr);
  std::vector<std::string> shown;
  for (const auto& element : panel->elements)
    shown.push_back(element->reward.Key + "=" + element->reward.Value);
  EXPECT_EQ(shown, (std::vector<std::string>{"Cash=100", "Gold=5", "Metal=30",
                                             "Card_0_SMG_Harrier=10", "MedKit=2"}))
      << "keys outside the reward grammar are left out";
  // Five rewards remain. The first row takes three and the second two, so the third row stays
  // hidden.
  ASSERT_EQ(panel->rewardParents.size(), 3u);
  EXPECT_TRUE(panel->rewardParents[0]->activeSelf());
  EXPECT_TRUE(panel->rewardParents[1]->activeSelf());
  EXPECT_FALSE(panel->rewardParents[2]->activeSelf()) << "no reward reached the third row";
  EXPECT_EQ(panel->rewardParents[1]->ChildCount(), 2);

  bool closed = false;
  // Attached after the panel is made and before it is closed; closing must both run it and hide
  // the panel.
  panel->onClose = [&closed] { closed = true; };
  panel->OnClickClose();
  EXPECT_TRUE(closed);
  EXPECT_FALSE(panel->GetGameObject().activeSelf());
}

}  // namespace
}  // namespace game::level_test
