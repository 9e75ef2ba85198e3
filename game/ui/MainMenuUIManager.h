#pragma once
// The main menu: the four bottom tabs, the can-upgrade badges, the play
// button, and the popups that open by themselves when the player comes back
// to the menu (base building, one tutorial, the daily reward, the endless
// offer, the rate popup), shown one after another, each started when the one
// before closes.
//
// The tab panels and the full-screen panels are objects of the menu scene;
// the popups are templates. A panel that is not in the scene, or a popup
// whose template is missing, is skipped with one log line so that the queue
// goes on.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/GameEnums.h"
#include "game/core/Message.h"
#include "game/core/Singleton.h"
#include "game/data/GameDataSave.h"
#include "game/ui/map/ChallengingMissionPanelController.h"
#include "game/ui/menu/BusSubscription.h"
#include "game/ui/menu/TabUIItem.h"

namespace game {

class MainMenuUIManager : public Singleton<MainMenuUIManager>, public IMessageHandle {
  ENGINE_COMPONENT(MainMenuUIManager)

  // The wait before the rate popups are considered on a return from a
  // mission.
  static constexpr float kRateCheckDelay = 0.15f;
  static constexpr std::int32_t kSoldierTabLevel = 11;
  static constexpr std::string_view kEndlessOfferPack = "oakhollow.endlessoffer";
  static constexpr std::string_view kShotgunTutorial = "Tutorial/UnlockShotGunTutorialCanvas";
  static constexpr std::string_view kWeaponTutorial = "Tutorial/UpdateWeaponTutorialCanvas";
  static constexpr std::string_view kStoreTutorial = "Tutorial/StoreTutorialCanvas";
  static constexpr std::string_view kBattlePassTutorial = "Tutorial/BattlePassTutorialCanvas";
  static constexpr std::string_view kSoldierTutorial = "Tutorial/UpdateSoldierTutorialCanvas";
  static constexpr std::string_view kFreeCrateKey = "Free_Crate";
  static constexpr std::string_view kRatingKey = "Rating";
  // The endless offer stops offering itself once this many steps are taken.
  static constexpr std::int32_t kEndlessOfferSteps = 20;

  // Tab panels: the mission tab's holder, then the other three.
  engine::Handle<engine::GameObject> menuPanelManager;
  engine::Handle<engine::GameObject> armoryPanelController;
  engine::Handle<engine::GameObject> soldierPanelController;
  engine::Handle<engine::GameObject> storePanelController;
  // Full-screen panels opened from the menu; each closes by hiding itself.
  engine::Handle<engine::GameObject> buildPanelController;
  engine::Handle<engine::GameObject> battlePassPanelController;
  engine::Handle<ChallengingMissionPanelController> challengingMissionPanelController;
  engine::Handle<engine::GameObject> goRatePopUp;
  std::string goDailyRewardPopUp;  // template
  // The menu's interface, hidden behind the full-screen panels, and the
  // region view of the map.
  engine::Handle<engine::GameObject> goMenu;
  engine::Handle<engine::GameObject> goLocationView;
  // Indexed by TabUIType.
  std::vector<engine::Handle<TabUIItem>> tabUIItem;
  engine::Handle<TabUIItem> currentTabItem;
  engine::Handle<engine::GameObject> currentPanel;
  bool isFirstTime = false;
  // SMG, ShotGun, Sniper, Machinegun.
  std::array<bool, 4> canUpdateWeapons{};
  bool canUpdateSoidier = false;
  engine::Handle<engine::GameObject> goArmoryNotification;
  engine::Handle<engine::GameObject> goSoldierNotification;
  engine::Handle<engine::GameObject> goShopNotification;

  template <typename F>
  static void Describe(F& f) {
    f.Add("menuPanelManager", &MainMenuUIManager::menuPanelManager);
    f.Add("armoryPanelController", &MainMenuUIManager::armoryPanelController);
    f.Add("soldierPanelController", &MainMenuUIManager::soldierPanelController);
    f.Add("storePanelController", &MainMenuUIManager::storePanelController);
    f.Add("buildPanelController", &MainMenuUIManager::buildPanelController);
    f.Add("battlePassPanelController", &MainMenuUIManager::battlePassPanelController);
    f.Add("challengingMissionPanelController",
          &MainMenuUIManager::challengingMissionPanelController);
    f.Add("goRatePopUp", &MainMenuUIManager::goRatePopUp);
    f.Add("goDailyRewardPopUp", &MainMenuUIManager::goDailyRewardPopUp);
    f.Add("goMenu", &MainMenuUIManager::goMenu);
    f.Add("goLocationView", &MainMenuUIManager::goLocationView);
    f.Add("tabUIItem", &MainMenuUIManager::tabUIItem);
    f.Add("goArmoryNotification", &MainMenuUIManager::goArmoryNotification);
    f.Add("goSoldierNotification", &MainMenuUIManager::goSoldierNotification);
    f.Add("goShopNotification", &MainMenuUIManager::goShopNotification);
  }

  void Handle(const Message& message) override;

  void OnSelectMissionTab();
  void OnSelectArmoryTab();
  void OnSelectSoldierTab();
  void OnSelectStoreTab();
  void OnSelectStoreTab(std::int32_t forcus);
  void OnShowBuildPanel();
  void OnShowBattlePassPanel();
  void OnPlayBtnClick();
  void Play();

  // Hides or shows again the menu, its camera and the region view, around a
  // full-screen panel or a crate.
  void ShowMenu(bool on);

  bool CanUpdateWeapon(std::int32_t index) const;
  // Owned, below its last level, with the cards and the cash for the next.
  static bool CanUpdateWeapon(const WeaponInGameData& weaponInGameData);
  void CheckCanUpdateSMG() { CheckCanUpdate(WeaponType::SMG); }
  void CheckCanUpdateShotgun() { CheckCanUpdate(WeaponType::ShotGun); }
  void CheckCanUpdateSniper() { CheckCanUpdate(WeaponType::Sniper); }
  void CheckCanUpdateMachineGun() { CheckCanUpdate(WeaponType::Machinegun); }
  void CheckCanUpdateSoldier();
  void CheckNotification();

  // Queues the automatic popups that apply and starts the first.
  void CheckOpenPanel();
  void ProcessQueue();
  int PendingPopups() const { return static_cast<int>(queues.size()); }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void CheckCanUpdate(WeaponType type);
  void CheckAllBadges();
  void SelectTab(TabUIType tab, engine::GameObject* panel);
  void DeselectCurrentTab();
  void SetRegionView(bool on);
  void QueueEarlyPopups();
  void QueueRatePopups();
  void QueueTutorial(std::string_view flag, std::string_view tutorial);
  void OpenTutorial(std::string_view tutorial);
  void OpenBuildPanel(std::function<void()> afterClose);
  void OpenDailyReward();
  void OpenEndlessOffer();
  void OpenRatePopUp();
  engine::Routine QueueRatePopupsAfterWait();
  engine::Routine ShowChallengingMission(std::string weaponID, std::int32_t damageRequire);
  void PlugIntoTheMissionTab(bool on);

  std::deque<std::function<void()>> queues;
  BusSubscription subscription_;
};

}  // namespace game
