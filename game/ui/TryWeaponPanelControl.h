#pragma once
// The offer, before a mission's first wave, of a weapon the player does not
// own yet: its picture and name, a try button that asks for a rewarded
// advert and starts the wave with the weapon when the advert pays, and a
// skip button that starts the wave with the player's own weapons. The wave
// waits for one of the two, so both are always on the panel.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataSave.h"

namespace game {

class TryWeaponPanelControl : public engine::Component {
  ENGINE_COMPONENT(TryWeaponPanelControl)

  engine::Handle<engine::Image> iconImg;
  engine::Handle<engine::Text> nameTxt;
  engine::Handle<engine::Text> tagTxt;
  engine::Handle<engine::Button> tryBtn;
  engine::Handle<engine::Button> skipBtn;
  WeaponInGameData weaponInGameData;
  std::int32_t tagId = 0;

  template <typename F>
  static void Describe(F& f) {
    f.Add("iconImg", &TryWeaponPanelControl::iconImg);
    f.Add("nameTxt", &TryWeaponPanelControl::nameTxt);
    f.Add("tagTxt", &TryWeaponPanelControl::tagTxt);
    f.Add("tryBtn", &TryWeaponPanelControl::tryBtn);
    f.Add("skipBtn", &TryWeaponPanelControl::skipBtn);
  }

  // Shows the offer of `weapon` with its picture and shop tag.
  void SetUp(std::shared_ptr<const engine::Sprite> icon, const WeaponInGameData& weapon,
             std::int32_t tag);
  // Asks for a rewarded advert; only when it pays does the wave start with
  // the offered weapon. An advert that is not ready leaves the offer open.
  void OnClickTryWeaponBtn();
  // Starts the wave with the player's own weapons and forgets the offer.
  void OnClickSkipBtn();

 protected:
  void OnStart() override;

 private:
  void Close();
  bool listening_ = false;
};

}  // namespace game
