#pragma once
// One reward on the reward list panel: its picture ("Icon_" + the reward
// key from "Reward_Icon", or the weapon's picture for cards) and its amount.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/KeyValue.h"

namespace game {

struct WeaponInGameData;

class RewardListElement : public engine::Component {
  ENGINE_COMPONENT(RewardListElement)

  static constexpr std::string_view kRewardIconAtlas = "Reward_Icon";

  KeyValue reward;
  engine::Handle<engine::Image> rewardIcon;
  engine::Handle<engine::Text> rewardAmount;

  template <typename F>
  static void Describe(F& f) {
    f.Add("rewardIcon", &RewardListElement::rewardIcon);
    f.Add("rewardAmount", &RewardListElement::rewardAmount);
  }

  // An item ("Cash", "Gold", ...): its picture from the reward atlas.
  void Init(const KeyValue& item);
  // Cards for `weapon`, whose picture is shown.
  void InitCard(const KeyValue& card, const WeaponInGameData& weapon);

 private:
  void ShowAmount();
  void SetIcon(std::shared_ptr<const engine::Sprite> icon);
};

}  // namespace game
