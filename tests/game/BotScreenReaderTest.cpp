// The bot reads the mission HUD as it is drawn: the figures its labels show,
// which buttons are on screen and where, and the weapon in hand by its
// button's look.

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraService.h"
#include "engine/resources/Templates.h"
#include "engine/ui/RectTransform.h"
#include "game/bot/HudScreenReader.h"
#include "game/ui/GamePlayMenu.h"
#include "game/ui/PlayerUIControl.h"
#include "game/ui/WeaponUIEquipment.h"

namespace game::bot {
namespace {

// Fixture that puts the real "UI/MissionHud" template into a test world and reads it back through
// one HudScreenReader. Tests change the HUD through its menu, its controls or a label, then
// compare what Read returns with what they set.
class BotScreenReader : public level_test::MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    // The size is set before the HUD is created; the tests rely on it, as the crosshair at (540,
    // 960) is half of 1080 by 1920.
    world.Service<engine::CameraService>().SetScreenSize(1080, 1920);
    engine::GameObject& eye = world.CreateObject("MainCamera");
    eye.SetTag("MainCamera");
    eye.AddComponent<engine::Camera>();
    engine::GameObject* hudObject = world.Service<engine::Templates>().Instantiate("UI/MissionHud");
    ASSERT_NE(hudObject, nullptr);
    control = hudObject->GetComponent<PlayerUIControl>();
    menu = hudObject->GetComponent<GamePlayMenu>();
    // A fatal failure in SetUp keeps the test body from running, so the tests use both pointers
    // without checking them.
    ASSERT_TRUE(control && menu);
    world.Frame();
  }
  // Each call fills a fresh view, so an earlier result stays intact for comparison, while the
  // reader itself is kept for the whole test.
  ScreenView Read() {
    ScreenView view;
    reader.Read(world, view);
    return view;
  }
  // Unchecked: the index must be within the control's list and its entry must be set.
  WeaponUIEquipment& Weapon(int i) { return *control->weaponUIEquipments[i].Get(); }

  PlayerUIControl* control = nullptr;
  GamePlayMenu* menu = nullptr;
  HudScreenReader reader;
};

TEST_F(BotScreenReader, ReadsTheFiguresTheLabelsShow) {
  // The counts go into the data first, and the two menu updates then carry them to the labels.
  data->SetMedKit(0);
  data->SetGrenade(2);
  menu->UpdateMedKitText();
  menu->UpdateGrenadeText();
  // 77 is handed to the menu alone and never written to the data.
  menu->UpdateHealthText(77);
  control->DisplayState();
  Weapon(0).GetGameObject().SetActive(true);
  Weapon(0).weaponType = WeaponType::ShotGun;
  Weapon(0).SetEquip(true);
  Weapon(0).ammoTxt->SetText("4");
  // A hidden weapon button must be left out of the view, hence the single entry expected below.
  Weapon(1).GetGameObject().SetActive(false);
  const ScreenView view = Read();
  ASSERT_TRUE(view.inMission);
  EXPECT_TRUE(view.controlsShown);
  EXPECT_EQ(view.health, 77);
  EXPECT_EQ(view.medKits, 0);  // the advert mark, not a count
  EXPECT_EQ(view.grenades, 2);
  ASSERT_EQ(view.weapons.size(), 1u);
  EXPECT_EQ(view.weapons[0].weapon, WeaponType::ShotGun);
  EXPECT_TRUE(view.weapons[0].equipped);
  EXPECT_EQ(view.weapons[0].rounds, 4);
  EXPECT_EQ(view.size, glm::vec2(1080, 1920));
  EXPECT_EQ(view.crosshair, glm::vec2(540, 960));
  // Where the buttons are drawn is where a tap lands on them.
  for (const auto& [button, control_] :
       {std::pair{&view.fire, static_cast<engine::Component*>(control->shootBtn.Get())},
        std::pair{&view.reload, static_cast<engine::Component*>(control->reloadBtn.Get())},
        std::pair{&view.heal, static_cast<engine::Component*>(control->healBtn.Get())}}) {
    ASSERT_TRUE(button->shown);
    const auto* rect = control_->GetGameObject().GetComponent<engine::RectTransform>();
    // Compares the reader's rectangle with the button's own, so a flipped axis or a wrong scale
    // would put the centre outside it.
    EXPECT_TRUE(engine::RectangleContainsScreenPoint(*rect, button->Centre()));
  }
  EXPECT_TRUE(view.enemies.empty());
  EXPECT_EQ(view.alarm, 0.0f);
  EXPECT_FALSE(view.danger);
}

TEST_F(BotScreenReader, ReadsTheSafeTimeBarAsItFills) {
  menu->SetAlarm(true, 1.0f, {});
  // Few enough frames to catch the bar part filled, with the danger mark still off.
  world.Frames(3);
  const ScreenView filling = Read();
  EXPECT_GT(filling.alarm, 0.0f);
  EXPECT_LT(filling.alarm, 1.0f);
  EXPECT_FALSE(filling.danger);
  world.Frames(120);
  const ScreenView full = Read();
  // Compared without tolerance: the bar has to end at exactly 1, not just near it.
  EXPECT_EQ(full.alarm, 1.0f);
  EXPECT_TRUE(full.danger);
}

TEST_F(BotScreenReader, SeesWhichButtonsEachStateOfTheControlsShows) {
  struct Case {
    const char* state;
    void (PlayerUIControl::*show)();
    bool controls, reload, heal, grenade;
  };
  // The cases share one HUD and run in order, so each state must also bring back what the one
  // before hid: reload goes when leaning out and returns for the machine gun.
  const Case cases[] = {
      {"cover", &PlayerUIControl::DisplayState, true, true, true, true},
      {"leaning out", &PlayerUIControl::ShootState, true, false, false, false},
      {"machine gun", &PlayerUIControl::MachineState, true, true, true, false},
      {"rocket launcher", &PlayerUIControl::RoketState, true, false, true, false},
      {"walking", &PlayerUIControl::HideState, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    (control->*c.show)();
    const ScreenView view = Read();
    EXPECT_EQ(view.controlsShown, c.controls);
    EXPECT_EQ(view.fire.shown, c.controls);
    EXPECT_EQ(view.reload.shown, c.reload);
    EXPECT_EQ(view.heal.shown, c.heal);
    EXPECT_EQ(view.grenade.shown, c.grenade);
  }
  // The weapon in hand is the button with the equipped look.
  control->DisplayState();
  // Both buttons are active and only the second is equipped, so being shown is not enough to count
  // as in hand. The view must also list them in the control's order.
  for (int i = 0; i < 2; ++i) {
    Weapon(i).GetGameObject().SetActive(true);
    Weapon(i).SetEquip(i == 1);
  }
  const ScreenView view = Read();
  ASSERT_EQ(view.weapons.size(), 2u);
  EXPECT_FALSE(view.weapons[0].equipped);
  EXPECT_TRUE(view.weapons[1].equipped);
}

}  // namespace
}  // namespace game::bot
