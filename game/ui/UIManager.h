#pragma once
// The presenter of the popups that every screen shares: crates, reward
// lists, the new-weapon and airdrop panels, the short notice, offer panels,
// currency icons flying to their counters, and whole reward packs shown as a
// queue of panels, one after another. One lives in each scene.
//
// The crate, reward, new-weapon and airdrop panels are templates named by
// the fields below. A panel closes by hiding its object; its caller's close
// callback then runs. A panel whose template is not authored is skipped with
// one log line and its close callback runs at once, so a reward chain always
// reaches its end; a crate that could not be shown stays owed in the save.

#include <glm/vec2.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/core/KeyValue.h"
#include "game/core/Singleton.h"
#include "game/data/DataDefine.h"
#include "game/data/GameDataSave.h"
#include "game/mission/MissionInterfaces.h"
#include "game/props/KeyEffect.h"
#include "game/ui/NotiControl.h"

namespace game {

class UIManager : public Singleton<UIManager>, public IPopupPresenter, public IRewardPresenter {
  ENGINE_COMPONENT(UIManager)

  static constexpr int kMaxFlyingIcons = 20;
  static constexpr float kIconFlightTime = 0.8f;
  static constexpr float kIconDelayStep = 0.05f;
  static constexpr std::string_view kOfferFolder = "Assets/Offer/";

  // Panel templates.
  std::string lootBoxPanelController;
  std::string rewardPanelController = "UI/Results/RewardPanel";
  std::string collectWeaponPanel = "UI/Results/CollectWeaponPanel";
  std::string airdropPanelController;
  // The notice, made from noti on first use and kept.
  engine::Handle<NotiControl> notiControl;
  // Icon and effect templates.
  std::string cashIcon = "UI/Menu/CashIcon";
  std::string goldIcon = "UI/Menu/GoldIcon";
  std::string metalIcon = "UI/Menu/MetalIcon";
  std::string noti = "UI/Menu/Noti";
  std::string keyLootView = "UI/Results/KeyLootView";
  std::string grenadeLootView;
  // The mission's interface, hidden while a crate opens there (the menu
  // hides its own).
  engine::Handle<engine::GameObject> goMissionInterface;

  template <typename F>
  static void Describe(F& f) {
    f.Add("lootBoxPanelController", &UIManager::lootBoxPanelController);
    f.Add("rewardPanelController", &UIManager::rewardPanelController);
    f.Add("collectWeaponPanel", &UIManager::collectWeaponPanel);
    f.Add("airdropPanelController", &UIManager::airdropPanelController);
    f.Add("notiControl", &UIManager::notiControl);
    f.Add("cashIcon", &UIManager::cashIcon);
    f.Add("goldIcon", &UIManager::goldIcon);
    f.Add("metalIcon", &UIManager::metalIcon);
    f.Add("noti", &UIManager::noti);
    f.Add("keyLootView", &UIManager::keyLootView);
    f.Add("grenadeLootView", &UIManager::grenadeLootView);
    f.Add("goMissionInterface", &UIManager::goMissionInterface);
  }

  // Panels, each under this manager; nothing when its template is missing.
  engine::GameObject* SpawnLootBox(std::string_view key, bool isTutorial = false);
  engine::GameObject* SpawmReward(const std::vector<KeyValue>& items);
  engine::GameObject* SpawmWeapon(const WeaponInGameData& data);
  engine::GameObject* SpawmWeapon(std::shared_ptr<const engine::Sprite> icon,
                                  std::string_view nameID);
  engine::GameObject* SpawnAirdropPanel();
  engine::GameObject* SpawmKeyEffect();
  engine::GameObject* SpawmGrenadeLootView(engine::GameObject& parent);

  void SendNoti(std::string_view key) { SendNoti(key, std::nullopt); }
  void SendNoti(std::string_view key, std::int32_t argument) {
    SendNoti(key, std::optional<std::int32_t>(argument));
  }

  // Loads the offer panel of `packId` in the background and hands its copy
  // (under this manager) to `onLoaded`, or nothing after a log line when it
  // cannot be loaded.
  void GetOfferPanel(std::string_view packId, std::function<void(engine::GameObject*)> onLoaded);

  void GetPackReward(const Pack& packData, std::function<void()> onCompleted) {
    GetPackReward(packData, 1, std::move(onCompleted));
  }
  // Runs the next step of the pack on show, or its completion once none is
  // left.
  void ProcessQueue();
  int PendingSteps() const { return static_cast<int>(queues.size()); }

  void LogEvent(std::string_view key);

  // IPopupPresenter
  void OpenAirdropPanel(std::function<void()> onClose) override;
  // IRewardPresenter
  void GetPackReward(const Pack& pack, std::int32_t multi,
                     std::function<void()> onCompleted) override;
  void OpenLootBox(std::string_view key, bool isTutorial, std::function<void()> onClose) override;
  void SpawmCashsEffect(const glm::vec2& spawnPos, const glm::vec2& desPos,
                        const glm::vec2& sizeDelta, const glm::vec2& targetSizeDelta,
                        std::int32_t amount) override;
  void SpawmMetalsEffect(const glm::vec2& spawnPos, const glm::vec2& desPos,
                         const glm::vec2& sizeDelta, const glm::vec2& targetSizeDelta,
                         std::int32_t amount) override;
  void SendNoti(std::string_view key, std::optional<std::int32_t> argument) override;

 protected:
  void OnRegistration() override;
  void OnDestroy() override;

 private:
  // What a key crate asks for when it gives its key: the key loot view.
  class KeyEffectOutlet final : public IKeyEffect {
   public:
    void SpawmKeyEffect() override {
      if (owner) owner->SpawmKeyEffect();
    }
    UIManager* owner = nullptr;
  };
  KeyEffectOutlet keyEffect_;

  engine::GameObject* SpawnPanel(const std::string& path, std::string_view what);
  void FlyIcons(const std::string& iconTemplate, const glm::vec2& spawnPos, const glm::vec2& desPos,
                const glm::vec2& sizeDelta, const glm::vec2& targetSizeDelta, std::int32_t amount);
  // A queue step's close: the next step, unless another pack took over.
  std::function<void()> NextStepOf(std::uint32_t pack);
  void QueueWeapon(const KeyValue& entry, std::uint32_t pack);
  void QueueCrate(const std::string& key, std::uint32_t pack);
  engine::Routine LoadOffer(std::string key, std::function<void(engine::GameObject*)> onLoaded);
  // Hides or shows again what a crate opens over.
  void ShowAroundCrate(bool on);

  // The pending presentation steps of the pack on show.
  std::deque<std::function<void()>> queues;
  std::function<void()> onQueueCompleted;
  std::uint32_t pack_ = 0;
};

}  // namespace game
