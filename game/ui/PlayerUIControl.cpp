/*
 * Turns taps, keys and the "Shoot" input flag into the flags isAim, isReloading and isHeal, and
 * into calls on the fight's player. OnCreate publishes the component through FightLinks, OnStart
 * wires the buttons, and Update turns keys into presses of those same buttons. A reload takes two
 * steps: a press just raises isReloading, then a call to Reloading runs the dial and lowers the
 * flag at its end. The state methods choose which of the reload, heal and grenade buttons show,
 * and a hidden button ignores its key too.
 */
#include "game/ui/PlayerUIControl.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/UiTweens.h"
#include "game/InputScript.h"
#include "game/core/GameConstain.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/DataController.h"

namespace game {
namespace {

constexpr std::string_view kShootFlag = "Shoot";
constexpr std::string_view kHealSound = "heal_1";

void Show(engine::GameObject* object, bool on) {
  if (object) object->SetActive(on);
}

// An empty handle comes out as null, which Show ignores, so callers need no check of their own.
template <typename C>
engine::GameObject* ObjectOf(const engine::Handle<C>& handle) {
  C* c = handle.Get();
  return c ? &c->GetGameObject() : nullptr;
}

}  // namespace

// The result tells the swap loop in ReadKeys whether to stop or to try the next weapon.
bool PressButton(engine::Button* button) {
  if (!button || !button->IsActiveAndEnabled() || !button->IsInteractable()) return false;
  button->onClick.Invoke();
  return true;
}

void PlayerUIControl::OnCreate() {
  FightLinks::Of(GetWorld()).controls.Set(*this, *this);
  // The callback holds a handle instead of a raw this, so a call arriving after the component has
  // gone finds null and does nothing.
  InputScript::RegisterFlag(GetWorld(), std::string(kShootFlag),
                            [self = engine::Handle<PlayerUIControl>(this)](bool on) {
                              PlayerUIControl* control = self.Get();
                              if (!control) return;
                              if (on)
                                control->OnPointDownShootBtn();
                              else
                                control->OnPointUpShootBtn();
                            });
}

void PlayerUIControl::OnDestroy() {
  FightLinks::Of(GetWorld()).controls.ClearIf(this);
  InputScript::UnregisterFlag(GetWorld(), std::string(kShootFlag));
}

void PlayerUIControl::OnStart() {
  const engine::Handle<PlayerUIControl> self(this);
  auto call = [self](void (PlayerUIControl::*method)()) {
    return [self, method] {
      if (PlayerUIControl* control = self.Get()) (control->*method)();
    };
  };
  if (HoldButton* shoot = shootBtn.Get()) {
    shoot->onDown.AddListener(call(&PlayerUIControl::OnPointDownShootBtn));
    shoot->onUp.AddListener(call(&PlayerUIControl::OnPointUpShootBtn));
  }
  if (engine::Button* b = reloadBtn.Get())
    b->onClick.AddListener(call(&PlayerUIControl::OnClickReloadBtn));
  if (engine::Button* b = healBtn.Get())
    b->onClick.AddListener(call(&PlayerUIControl::OnClickHealBtn));
  if (engine::Button* b = grenadeBtn.Get())
    b->onClick.AddListener(call(&PlayerUIControl::OnClickGrenadeBtn));
  for (size_t i = 0; i < weaponUIEquipments.size(); ++i) {
    WeaponUIEquipment* weapon = weaponUIEquipments[i].Get();
    if (!weapon || !weapon->button) continue;
    // Captures the position, which OnClickWeaponBtn checks against the list at the time of the
    // click.
    weapon->button->onClick.AddListener([self, i] {
      if (PlayerUIControl* control = self.Get()) control->OnClickWeaponBtn(static_cast<int>(i));
    });
  }
  if (engine::Image* dial = reloadImg.Get()) dial->GetGameObject().SetActive(false);
}

void PlayerUIControl::Update() {
  ReadKeys();
}

void PlayerUIControl::ReadKeys() {
  const engine::Input& input = GetWorld().Service<engine::Input>();
  bool fireDown = false;
  bool fireUp = false;
  for (std::string_view key : DesktopKeys::kFire) {
    fireDown = fireDown || input.GetKeyDown(key);
    fireUp = fireUp || input.GetKeyUp(key);
  }
  HoldButton* shoot = shootBtn.Get();
  // keyHoldsFire_ records that a key took the hold. When a finger already holds the area the flag
  // is not raised, so letting go of the key leaves the finger's hold alone.
  if (fireDown && shoot && shoot->IsActiveAndEnabled() && !shoot->IsHeld()) {
    shoot->Hold(true);
    keyHoldsFire_ = true;
  }
  if (fireUp && keyHoldsFire_) {
    // With f and left ctrl both down, releasing f sets fireUp, but left ctrl still reads as held,
    // so the fire area stays held until that key is up as well.
    bool stillHeld = false;
    for (std::string_view key : DesktopKeys::kFire) stillHeld = stillHeld || input.GetKey(key);
    if (!stillHeld) {
      keyHoldsFire_ = false;
      if (shoot) shoot->Hold(false);
    }
  }
  if (input.GetKeyDown(DesktopKeys::kReload)) PressButton(reloadBtn.Get());
  if (input.GetKeyDown(DesktopKeys::kGrenade)) PressButton(grenadeBtn.Get());
  if (input.GetKeyDown(DesktopKeys::kHeal)) PressButton(healBtn.Get());
  for (size_t i = 0; i < std::size(DesktopKeys::kWeapon) && i < weaponUIEquipments.size(); ++i) {
    if (!input.GetKeyDown(DesktopKeys::kWeapon[i])) continue;
    if (WeaponUIEquipment* weapon = weaponUIEquipments[i].Get()) PressButton(weapon->button.Get());
  }
  bool swap = false;
  for (std::string_view key : DesktopKeys::kSwap) swap = swap || input.GetKeyDown(key);
  if (swap) {
    // The next weapon on screen that is not in hand.
    for (const auto& handle : weaponUIEquipments) {
      // One press must end the loop. With weapon 1 in hand, pressing weapon 0 from cover clears
      // weapon 1's isEquip, so a loop that went on would press weapon 1 and swap straight back.
      WeaponUIEquipment* weapon = handle.Get();
      if (weapon && !weapon->isEquip && PressButton(weapon->button.Get())) break;
    }
  }
}

void PlayerUIControl::OnClickReloadBtn() {
  if (!isReloading) isReloading = true;
}

void PlayerUIControl::Reloading(float time) {
  // Without the stop, Reloading(2) followed 1.5 s later by another Reloading(2) would let the
  // first routine hide the dial and clear isReloading at 2 s, while the second runs until 3.5 s.
  StopRoutine(reload_);
  reload_ = StartRoutine(ReloadRoutine(time));
}

engine::Routine PlayerUIControl::ReloadRoutine(float time) {
  if (engine::Image* dial = reloadImg.Get()) {
    dial->GetGameObject().SetActive(true);
    dial->SetFillAmount(0.0f);
    engine::TweenFillAmount(*dial, 1.0f, time);
  }
  if (engine::GameObject* arrow = reloadTrans.Get())
    engine::TweenLocalRotate(arrow->GetTransform(), {0.0f, 0.0f, -360.0f}, time,
                             engine::RotateMode::LocalAxisAdd)
        .SetEase(engine::Ease::OutSine);
  co_await engine::WaitForSeconds(time);
  if (engine::Image* dial = reloadImg.Get()) dial->GetGameObject().SetActive(false);
  if (engine::GameObject* arrow = reloadTrans.Get()) {
    // The tween lasts as long as the wait and may have a step left, so it is killed before the
    // arrow goes back to the identity rotation; otherwise that step could turn it again.
    GetWorld().Tweens().Kill(*arrow);
    arrow->GetTransform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  isReloading = false;
}

void PlayerUIControl::OnClickGrenadeBtn() {
  DataController* data = DataController::Instance();
  if (!data) return;
  FightLinks& links = FightLinks::Of(GetWorld());
  // The stock is read here but not lowered; the player is just told of the press. With none left,
  // the press asks for an advert.
  if (data->Grenade() > 0) {
    if (IFightPlayer* player = links.player.Get()) player->OnGrenade();
    return;
  }
  IRewardedAdverts* adverts = links.adverts.Get();
  if (!adverts) return;
  engine::World* world = &GetWorld();
  // The reward may be paid later, so the data and the HUD are looked up at that moment, and
  // nothing of this component is captured.
  adverts->ShowRewarded(kGrenadePlacement,
                        [world] {
                          if (DataController* d = DataController::Instance())
                            d->AddGrenade(1, true, 0.0f);
                          if (IFightHud* hud = FightLinks::Of(*world).hud.Get())
                            hud->UpdateGrenadeText();
                        },
                        {});
}

void PlayerUIControl::OnClickHealBtn() {
  if (isReloading || isHeal) return;
  // Written before the stock is checked, so a press with no kits left counts too.
  PlayerPrefs::SetInt(GameConstain::HEAL_TUT, 1);
  DataController* data = DataController::Instance();
  if (!data) return;
  FightLinks& links = FightLinks::Of(GetWorld());
  if (data->MedKit() <= 0) {
    IRewardedAdverts* adverts = links.adverts.Get();
    if (!adverts) return;
    engine::World* world = &GetWorld();
    adverts->ShowRewarded(kMedKitPlacement,
                          [world] {
                            if (DataController* d = DataController::Instance())
                              d->AddMedKit(1, true, 0.0f);
                            if (IFightHud* hud = FightLinks::Of(*world).hud.Get())
                              hud->UpdateMedKitText();
                          },
                          {});
    return;
  }
  // The kit is spent and isHeal raised before the routine starts, so a second press during the
  // heal is turned away at the top and costs no kit.
  data->SetMedKit(data->MedKit() - 1);
  if (IFightHud* hud = links.hud.Get()) hud->UpdateMedKitText();
  isHeal = true;
  if (IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get())
    audio->PlaySfx(kHealSound, 1.0f);
  StartRoutine(HealRoutine());
}

engine::Routine PlayerUIControl::HealRoutine() {
  // Each wait starts where the last one ended: counted from the press, the flashes come at 0.25 s
  // and 1.25 s, and isHeal falls at 2 s.
  co_await engine::WaitForSeconds(kHealFirstFlash);
  HealEffect();
  co_await engine::WaitForSeconds(kHealSecondFlash);
  HealEffect();
  co_await engine::WaitForSeconds(kHealEnd);
  isHeal = false;
}

// The player's state decides what a press means. In Grenade, a weapon button calls OnSwap and
// leaves the equip marks as they are; in Cover, the weapon in hand reloads and another one is
// swapped in; other states ignore the press.
void PlayerUIControl::OnClickWeaponBtn(int button) {
  IFightPlayer* player = FightLinks::Of(GetWorld()).player.Get();
  if (!player || button < 0 || button >= static_cast<int>(weaponUIEquipments.size())) return;
  WeaponUIEquipment* pressed = weaponUIEquipments[static_cast<size_t>(button)].Get();
  if (!pressed) return;
  switch (player->CurrentState()) {
    case PlayerState::Grenade:
      player->OnSwap();
      return;
    case PlayerState::Cover:
      if (pressed->isEquip) {
        OnClickReloadBtn();
        return;
      }
      // Visits the whole list so that the pressed weapon alone ends up marked as equipped.
      for (const auto& handle : weaponUIEquipments) {
        WeaponUIEquipment* weapon = handle.Get();
        if (!weapon) continue;
        if (weapon == pressed) player->OnSwap();
        weapon->SetEquip(weapon == pressed);
      }
      return;
    default:
      return;
  }
}

void PlayerUIControl::SetUpWeaponUIEquipments(std::span<const WeaponInGameData> datas) {
  // An earlier set-up may still be waiting for the atlas and would later fill the buttons with its
  // older weapons. The span is copied because the routine can outlive the caller's data.
  StopRoutine(setUp_);
  setUp_ = StartRoutine(SetUpRoutine({datas.begin(), datas.end()}));
}

engine::Routine PlayerUIControl::SetUpRoutine(std::vector<WeaponInGameData> datas) {
  // Hiding all the buttons first keeps the surplus ones off: one weapon for two buttons leaves the
  // second hidden.
  for (const auto& handle : weaponUIEquipments) Show(ObjectOf(handle), false);
  if (datas.empty()) co_return;
  if (!spriteAtlas) {
    // Polled frame by frame rather than awaited through a capturing lambda:
    // g++ 12 frees the lambda's copy of the operation's shared state twice
    // when a routine awaits it (AddressSanitizer caught a use after free).
    const auto load = GetWorld().Service<engine::SpriteAtlases>().LoadAsync(kWeaponAtlas);
    while (!load.operation.IsDone()) co_await engine::NextFrame{};
    // After a failed load spriteAtlas stays null: the weapons appear without icons, and the next
    // set-up tries the load again.
    if (load.operation.Succeeded()) spriteAtlas = load.atlas();
  }
  for (size_t i = 0; i < datas.size() && i < weaponUIEquipments.size(); ++i) {
    WeaponUIEquipment* weapon = weaponUIEquipments[i].Get();
    if (!weapon) continue;
    std::shared_ptr<const engine::Sprite> icon =
        spriteAtlas ? spriteAtlas->Get("Icon_" + datas[i].ID) : nullptr;
    weapon->SetUp(datas[i], std::move(icon));
    weapon->GetGameObject().SetActive(true);
  }
  if (WeaponUIEquipment* first = weaponUIEquipments.front().Get()) first->SetEquip(true);
}

void PlayerUIControl::SetDisplay(bool onDisplay) {
  Show(goDisplay.Get(), onDisplay);
}

void PlayerUIControl::HideState() {
  SetDisplay(false);
  // Dropped along with the display, so that IsAim() does not keep answering true from a press made
  // before the controls were hidden.
  isAim = false;
}

// Turns the layer on whatever the arguments, so each state method that calls this also undoes
// HideState.
void PlayerUIControl::ShowButtons(bool reload, bool heal, bool grenade) {
  SetDisplay(true);
  Show(ObjectOf(reloadBtn), reload);
  Show(ObjectOf(healBtn), heal);
  Show(ObjectOf(grenadeBtn), grenade);
}

void PlayerUIControl::DisplayState() {
  ShowButtons(true, true, true);
}
void PlayerUIControl::ShootState() {
  ShowButtons(false, false, false);
}
void PlayerUIControl::MachineState() {
  ShowButtons(true, true, false);
}
void PlayerUIControl::RoketState() {
  ShowButtons(false, true, false);
}

void PlayerUIControl::TutorialState() {
  // Scaled to zero instead of deactivated, because ShowButtons may activate these objects again at
  // the next state change, and the scale outlasts that.
  for (engine::GameObject* button : {ObjectOf(healBtn), ObjectOf(grenadeBtn)})
    if (button) button->GetTransform().SetLocalScale({0.0f, 0.0f, 0.0f});
}

void PlayerUIControl::TakeDameEffect() {
  if (FadeScreenEffect* flash = takeDameEffect.Get()) flash->Play();
}

void PlayerUIControl::HealEffect() {
  if (FadeScreenEffect* flash = healEffect.Get()) flash->Play();
}

}  // namespace game
