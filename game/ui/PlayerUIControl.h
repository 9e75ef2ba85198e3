#pragma once
// The player's controls on the mission HUD: the fire area held to lean out
// and shoot, reload, heal, grenade and the weapon buttons, the reload dial,
// and the flags the player's state machine reads every frame.
//
// At a keyboard the same buttons answer keys: a key presses its button
// through the button's own click event, so a key does exactly what a tap
// does and nothing while the button is hidden. The fire keys hold the fire
// area like a finger.

#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/data/GameDataSave.h"
#include "game/mission/FightLinks.h"
#include "game/ui/HudParts.h"
#include "game/ui/WeaponUIEquipment.h"

namespace game {

class PlayerUIControl : public engine::Component, public IPlayerControls {
  ENGINE_COMPONENT(PlayerUIControl)

  // The heal: a flash after 0.25 s, another 1 s later, done 0.75 s after.
  static constexpr float kHealFirstFlash = 0.25f;
  static constexpr float kHealSecondFlash = 1.0f;
  static constexpr float kHealEnd = 0.75f;
  static constexpr std::string_view kWeaponAtlas = "Weapon_Icon";
  // Where the empty heal and grenade buttons' adverts are shown.
  static constexpr std::string_view kMedKitPlacement = "MedKit";
  static constexpr std::string_view kGrenadePlacement = "Grenade";

  bool isAim = false;
  bool isReloading = false;
  bool isHeal = false;

  engine::Handle<engine::GameObject> goDisplay;  // the whole control layer
  engine::Handle<HoldButton> shootBtn;
  engine::Handle<engine::Button> reloadBtn;
  engine::Handle<engine::Button> healBtn;
  engine::Handle<engine::Button> grenadeBtn;
  engine::Handle<engine::Image> reloadImg;
  engine::Handle<engine::GameObject> reloadTrans;  // the dial's turning arrow
  std::vector<engine::Handle<WeaponUIEquipment>> weaponUIEquipments;
  engine::Handle<FadeScreenEffect> takeDameEffect;
  engine::Handle<FadeScreenEffect> healEffect;
  std::shared_ptr<const engine::SpriteAtlas> spriteAtlas;

  template <typename F>
  static void Describe(F& f) {
    f.Add("goDisplay", &PlayerUIControl::goDisplay);
    f.Add("shootBtn", &PlayerUIControl::shootBtn);
    f.Add("reloadBtn", &PlayerUIControl::reloadBtn);
    f.Add("healBtn", &PlayerUIControl::healBtn);
    f.Add("grenadeBtn", &PlayerUIControl::grenadeBtn);
    f.Add("reloadImg", &PlayerUIControl::reloadImg);
    f.Add("reloadTrans", &PlayerUIControl::reloadTrans);
    f.Add("weaponUIEquipments", &PlayerUIControl::weaponUIEquipments);
    f.Add("takeDameEffect", &PlayerUIControl::takeDameEffect);
    f.Add("healEffect", &PlayerUIControl::healEffect);
  }

  void OnPointDownShootBtn() { isAim = true; }
  void OnPointUpShootBtn() { isAim = false; }
  void OnClickGrenadeBtn();
  void OnClickHealBtn();
  void OnClickWeaponBtn(int button);
  void TutorialState();

  // IPlayerControls
  bool IsAim() const override { return isAim; }
  void SetAim(bool aim) override { isAim = aim; }
  bool IsReloading() const override { return isReloading; }
  bool IsHeal() const override { return isHeal; }
  void OnClickReloadBtn() override;
  void Reloading(float time) override;
  void SetDisplay(bool onDisplay) override;
  void HideState() override;
  void DisplayState() override;
  void ShootState() override;
  void MachineState() override;
  void RoketState() override;
  void SetUpWeaponUIEquipments(std::span<const WeaponInGameData> datas) override;
  void TakeDameEffect() override;
  void HealEffect() override;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowButtons(bool reload, bool heal, bool grenade);
  void ReadKeys();
  engine::Routine ReloadRoutine(float time);
  engine::Routine HealRoutine();
  engine::Routine SetUpRoutine(std::vector<WeaponInGameData> datas);

  engine::RoutineHandle reload_;
  engine::RoutineHandle setUp_;
  bool keyHoldsFire_ = false;
};

// The keys of the desktop controls (names as the input model spells them).
struct DesktopKeys {
  static constexpr std::string_view kFire[] = {"f", "left ctrl"};
  static constexpr std::string_view kReload = "r";
  static constexpr std::string_view kGrenade = "g";
  static constexpr std::string_view kHeal = "h";
  static constexpr std::string_view kSwap[] = {"q", "tab"};
  static constexpr std::string_view kWeapon[] = {"1", "2"};
};

// Runs the button's click as a tap would: only while it is on screen and
// interactable. False when it did not.
bool PressButton(engine::Button* button);

}  // namespace game
