/*
 * Shows one weapon's icon, rounds and equip mark. SetUp gives the button its weapon kind, and from
 * then on the ammo messages it subscribed to in OnStart keep the count current, matched by that
 * kind.
 */
#include "game/ui/WeaponUIEquipment.h"

#include <string>

#include "game/core/MessageManager.h"
#include "game/data/GameDataSave.h"

namespace game {

void WeaponUIEquipment::SetUp(const WeaponInGameData& data,
                              std::shared_ptr<const engine::Sprite> sprite) {
  weaponType = data.weaponType;
  if (engine::Text* label = ammoTxt.Get())
    label->SetText(std::to_string(data.specification.magazine));
  if (engine::Image* icon = iconImg.Get()) icon->SetSprite(std::move(sprite));
}

void WeaponUIEquipment::SetEquip(bool equip) {
  isEquip = equip;
  if (engine::GameObject* on = goEquip.Get()) on->SetActive(equip);
  if (engine::GameObject* off = goBase.Get()) off->SetActive(!equip);
}

void WeaponUIEquipment::Handle(const Message& message) {
  if (message.type != VellMessageType::OnAmmoChange || !message.data || message.data->size() < 2)
    return;
  // Every subscribed button gets each message, so other kinds are dropped here. A matching message
  // with 12 as its second value sets the label to "12".
  if ((*message.data)[0].Raw() != static_cast<std::int32_t>(weaponType)) return;
  if (engine::Text* label = ammoTxt.Get()) label->SetText(std::to_string((*message.data)[1].Raw()));
}

void WeaponUIEquipment::OnStart() {
  if (MessageManager* bus = MessageManager::Instance()) {
    bus->AddSubcriber(VellMessageType::OnAmmoChange, this);
    subscribed_ = true;
  }
}

void WeaponUIEquipment::OnDestroy() {
  // Unsubscribes just when OnStart found a bus to subscribe to.
  if (!subscribed_) return;
  if (MessageManager* bus = MessageManager::Instance())
    bus->RemoveSubcriber(VellMessageType::OnAmmoChange, this);
}

}  // namespace game
