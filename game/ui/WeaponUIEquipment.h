#pragma once
// One weapon button of the HUD: the weapon's icon, its rounds left, and the
// look of the weapon in hand (goEquip) or of a spare one (goBase).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEnums.h"
#include "game/core/Message.h"

namespace game {

struct WeaponInGameData;

class WeaponUIEquipment : public engine::Component, public IMessageHandle {
  ENGINE_COMPONENT(WeaponUIEquipment)

  WeaponType weaponType = WeaponType::SMG;
  bool isEquip = false;
  engine::Handle<engine::Text> ammoTxt;
  engine::Handle<engine::Image> iconImg;
  engine::Handle<engine::GameObject> goEquip;
  engine::Handle<engine::GameObject> goBase;
  engine::Handle<engine::Button> button;

  template <typename F>
  static void Describe(F& f) {
    f.Add("weaponType", &WeaponUIEquipment::weaponType);
    f.Add("ammoTxt", &WeaponUIEquipment::ammoTxt);
    f.Add("iconImg", &WeaponUIEquipment::iconImg);
    f.Add("goEquip", &WeaponUIEquipment::goEquip);
    f.Add("goBase", &WeaponUIEquipment::goBase);
    f.Add("button", &WeaponUIEquipment::button);
  }

  // The weapon's kind, a full magazine on the label and the icon (none
  // when the atlas has no icon for it).
  void SetUp(const WeaponInGameData& data, std::shared_ptr<const engine::Sprite> sprite);
  void SetEquip(bool equip);

  // OnAmmoChange: [weapon kind, rounds left] of the weapon that fired.
  void Handle(const Message& message) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};

}  // namespace game
