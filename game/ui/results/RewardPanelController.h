#pragma once
// The reward list panel: the rewards of a bundle in rows of three, each an
// item ("Cash", "Gold", "Metal", "Grenade", "MedKit") or weapon cards.
// Closing it refreshes the balances and runs its close hook.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/core/KeyValue.h"
#include "game/ui/results/RewardListElement.h"

namespace engine {
class World;
}

namespace game {

class RewardPanelController : public engine::Component {
  ENGINE_COMPONENT(RewardPanelController)

  static constexpr std::size_t kRowLength = 3;

  // The rows, top to bottom; a row shows when its first reward arrives.
  std::vector<engine::Handle<engine::GameObject>> rewardParents;
  std::string rewardElement = "UI/Results/RewardElement";
  engine::Handle<engine::Button> closeBtn;
  std::vector<engine::Handle<RewardListElement>> elements;
  // Runs once, when the panel is hidden.
  std::function<void()> onClose;

  template <typename F>
  static void Describe(F& f) {
    f.Add("rewardParents", &RewardPanelController::rewardParents);
    f.Add("rewardElement", &RewardPanelController::rewardElement);
    f.Add("closeBtn", &RewardPanelController::closeBtn);
  }

  // A new panel from `panelTemplate` under `parent`, filled with `items`;
  // null when the template has no panel.
  static RewardPanelController* Spawm(engine::World& world, std::string_view panelTemplate,
                                      engine::GameObject* parent, std::span<const KeyValue> items);

  void SetUp(std::span<const KeyValue> items);
  void OnClickClose();

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  RewardListElement* AddElement();
  bool listening_ = false;
};

}  // namespace game
