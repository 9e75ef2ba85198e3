/*
 * Fills one reward entry in two stages: the amount is written at once, and the picture follows
 * when its atlas has loaded.
 */
#include "game/ui/results/RewardListElement.h"

#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/data/GameDataSave.h"
#include "game/ui/results/WeaponIcon.h"

namespace game {

void RewardListElement::Init(const KeyValue& item) {
  reward = item;
  ShowAmount();
  const auto load = GetWorld().Service<engine::SpriteAtlases>().LoadAsync(kRewardIconAtlas);
  // The name is built now because item is only a reference and may be gone when the load ends; the
  // key "Cash" asks for "Icon_Cash".
  load.operation.OnCompleted([self = engine::Handle<RewardListElement>(this), result = load.result,
                              name = "Icon_" + item.Key](const engine::AsyncOperation& op) {
    RewardListElement* element = self.Get();
    if (element && op.Succeeded() && *result) element->SetIcon((*result)->Get(name));
  });
}

void RewardListElement::InitCard(const KeyValue& card, const WeaponInGameData& weapon) {
  reward = card;
  ShowAmount();
  LoadWeaponIcon(
      GetWorld(), weapon.ID,
      [self = engine::Handle<RewardListElement>(this)](std::shared_ptr<const engine::Sprite> icon) {
        if (RewardListElement* element = self.Get()) element->SetIcon(std::move(icon));
      });
}

void RewardListElement::ShowAmount() {
  if (engine::Text* amount = rewardAmount.Get()) amount->SetText(reward.Value);
}

void RewardListElement::SetIcon(std::shared_ptr<const engine::Sprite> icon) {
  // A picture that could not be loaded leaves the image as the template set it, with the amount
  // still readable.
  if (!icon) return;
  if (engine::Image* image = rewardIcon.Get()) image->SetSprite(std::move(icon));
}

}  // namespace game
