/*
 * Runs the main menu from three inputs: the tab buttons, messages from the bus, and the hooks that
 * the mission tab calls. A cash change recomputes the upgrade flags and then the badges. A loaded
 * scene fills a queue of popup closures, chosen by the player's level and PlayerPrefs flags.
 * ProcessQueue starts one closure at a time and a closing popup calls it again, except that an
 * opened tutorial ends the run. The play button compares weapon damage with the level's demand,
 * then loads the mission or shows a warning.
 */
#include "game/ui/MainMenuUIManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/SpriteAtlas.h"
#include "game/cameras/MenuCameras.h"
#include "game/core/GameConstain.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/BattlePassHelper.h"
#include "game/data/DataController.h"
#include "game/mission/ISceneLoader.h"
#include "game/mission/MissionInterfaces.h"
#include "game/progression/BattlePassMissions.h"
#include "game/ui/AudioController.h"
#include "game/ui/UIManager.h"
#include "game/ui/map/WorldMapActions.h"
#include "game/ui/menu/LevelGates.h"
#include "game/ui/menu/PanelClose.h"

namespace game {
namespace {

constexpr std::string_view kChallengeIconAtlas = "Weapon_Icon";
// The message types this menu subscribes to. A type newly handled in Handle() has to be listed
// here as well.
constexpr VellMessageType kMenuMessages[] = {
    VellMessageType::OnFirstTime, VellMessageType::OnSceneLoaded, VellMessageType::OnCashChange};

// An empty or expired handle is passed over, so a scene may leave out any of the optional objects.
void SetShown(const engine::Handle<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

void SetMenuCamera(bool on) {
  if (MainMenuCameraController* camera = MainMenuCameraController::Instance())
    camera->SetActiveCamera(on);
}

}  // namespace

void MainMenuUIManager::OnStart() {
  // The first tab and the mission panel count as open from the start, so that the first tab change
  // has something to deselect and hide.
  if (!tabUIItem.empty()) currentTabItem = tabUIItem.front();
  currentPanel = menuPanelManager;
  if (IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get())
    audio->PlayMusic(GameConstain::BGM_MAINMENU);
  CheckAllBadges();
  for (std::size_t i = 0; i < tabUIItem.size(); ++i) {
    TabUIItem* tab = tabUIItem[i].Get();
    auto* button = tab ? tab->GetGameObject().GetComponent<engine::Button>() : nullptr;
    if (!button) continue;
    // The position in tabUIItem decides which handler runs, so the list has to follow the order of
    // TabUIType. The handle turns a click that comes after the menu is gone into nothing.
    button->onClick.AddListener([self = engine::Handle<MainMenuUIManager>(this), i] {
      MainMenuUIManager* menu = self.Get();
      if (!menu) return;
      switch (static_cast<TabUIType>(i)) {
        case TabUIType::Mission:
          menu->OnSelectMissionTab();
          break;
        case TabUIType::Armory:
          menu->OnSelectArmoryTab();
          break;
        case TabUIType::Soldier:
          menu->OnSelectSoldierTab();
          break;
        case TabUIType::Store:
          menu->OnSelectStoreTab();
          break;
      }
    });
  }
  subscription_.Subscribe(*this, kMenuMessages);
  PlugIntoTheMissionTab(true);
}

// Sets or clears the callbacks through which the mission tab reaches this menu. They are stored
// outside the menu, so each one keeps a handle and checks it before calling.
void MainMenuUIManager::PlugIntoTheMissionTab(bool on) {
  WorldMapActions& actions = WorldMapActions::Of(GetWorld());
  if (!on) {
    actions.onPlayBtnClick = nullptr;
    actions.onPlay = nullptr;
    actions.onSelectArmoryTab = nullptr;
    return;
  }
  const engine::Handle<MainMenuUIManager> self(this);
  actions.onPlayBtnClick = [self] {
    if (MainMenuUIManager* menu = self.Get()) menu->OnPlayBtnClick();
  };
  actions.onPlay = [self] {
    if (MainMenuUIManager* menu = self.Get()) menu->Play();
  };
  actions.onSelectArmoryTab = [self] {
    if (MainMenuUIManager* menu = self.Get()) menu->OnSelectArmoryTab();
  };
}

void MainMenuUIManager::OnDestroy() {
  subscription_.Unsubscribe();
  // Only the registered menu clears the hooks. If another menu has taken its place, the hooks are
  // that menu's and have to stay.
  if (RegisteredIn<MainMenuUIManager>(&GetWorld()) == this) PlugIntoTheMissionTab(false);
}

void MainMenuUIManager::Handle(const Message& message) {
  switch (message.type) {
    case VellMessageType::OnCashChange:
      CheckAllBadges();
      break;
    case VellMessageType::OnSceneLoaded:
      CheckOpenPanel();
      break;
    // CheckOpenPanel reads this flag, so the message has to come before OnSceneLoaded to affect
    // the popups of that load.
    case VellMessageType::OnFirstTime:
      isFirstTime = true;
      break;
    default:
      break;
  }
}

// --- Tabs ---

void MainMenuUIManager::DeselectCurrentTab() {
  if (TabUIItem* tab = currentTabItem.Get()) tab->DeSelect();
}

// Hides the old panel, then makes the new tab and panel current. Callers run DeselectCurrentTab()
// first, because currentTabItem is overwritten here and the old tab could no longer be reached.
// With a null panel the tab still changes and no panel is shown.
void MainMenuUIManager::SelectTab(TabUIType tab, engine::GameObject* panel) {
  SetShown(currentPanel, false);
  const auto index = static_cast<std::size_t>(tab);
  // A tab without an entry in the list leaves no current tab instead of reading past the end.
  currentTabItem = index < tabUIItem.size() ? tabUIItem[index] : engine::Handle<TabUIItem>();
  if (TabUIItem* item = currentTabItem.Get()) item->OnClickBtn();
  currentPanel = panel;
  if (panel) panel->SetActive(true);
}

void MainMenuUIManager::SetRegionView(bool on) {
  SetShown(goLocationView, on);
}

void MainMenuUIManager::OnSelectMissionTab() {
  DeselectCurrentTab();
  SetMenuCamera(true);
  SetRegionView(true);
  SelectTab(TabUIType::Mission, menuPanelManager.Get());
}

void MainMenuUIManager::OnSelectArmoryTab() {
  DeselectCurrentTab();
  SetMenuCamera(false);
  SetRegionView(false);
  SelectTab(TabUIType::Armory, armoryPanelController.Get());
}

void MainMenuUIManager::OnSelectSoldierTab() {
  const std::int32_t level = PlayerLevel();
  // The refusal comes before anything is touched, so the open tab stays as it was. At level 8 the
  // notice gets 11 - 8 = 3.
  if (level < kSoldierTabLevel) {
    if (UIManager* ui = UIManager::Instance())
      ui->SendNoti("missions_left", kSoldierTabLevel - level);
    return;
  }
  DeselectCurrentTab();
  SetMenuCamera(false);
  SetRegionView(false);
  SelectTab(TabUIType::Soldier, soldierPanelController.Get());
}

void MainMenuUIManager::OnSelectStoreTab() {
  DeselectCurrentTab();
  // The store keeps the menu camera on and hides just the region view; the armory and soldier tabs
  // turn both off.
  SetMenuCamera(true);
  SetRegionView(false);
  SelectTab(TabUIType::Store, storePanelController.Get());
}

void MainMenuUIManager::OnSelectStoreTab(std::int32_t forcus) {
  OnSelectStoreTab();
  // The store panel scrolls itself to the section once it has its sections.
  engine::Log::Info("MainMenuUIManager: store opened on section {}", forcus);
}

// --- Full-screen panels ---

void MainMenuUIManager::ShowMenu(bool on) {
  SetMenuCamera(on);
  SetRegionView(on);
  SetShown(goMenu, on);
}

// Swaps the menu for the build panel. On closing, the menu comes back before afterClose runs, so a
// popup started from there opens with the menu already showing. afterClose may be empty.
void MainMenuUIManager::OpenBuildPanel(std::function<void()> afterClose) {
  engine::GameObject* panel = buildPanelController.Get();
  if (!panel) engine::Log::Info("MainMenuUIManager: no build panel to show");
  ShowMenu(false);
  if (panel) panel->SetActive(true);
  RunWhenPanelCloses(
      *this, panel,
      [self = engine::Handle<MainMenuUIManager>(this), after = std::move(afterClose)] {
        if (MainMenuUIManager* menu = self.Get()) menu->ShowMenu(true);
        if (after) after();
      });
}

void MainMenuUIManager::OnShowBuildPanel() {
  OpenBuildPanel(nullptr);
}

void MainMenuUIManager::OnShowBattlePassPanel() {
  if (engine::GameObject* panel = battlePassPanelController.Get())
    panel->SetActive(true);
  else
    engine::Log::Info("MainMenuUIManager: no battle pass panel to show");
}

// --- Play ---

void MainMenuUIManager::OnPlayBtnClick() {
  DataController* data = DataController::Instance();
  if (!data) return;
  // A levelSelect of 0 or less means no level was picked, and the player's own level is used.
  const std::int32_t chosen = data->levelSelect > 0 ? data->levelSelect : data->Level();
  const LevelData* level = data->GetLevelData(chosen);
  const WeaponInGameData* weapon =
      level ? data->GetCurrentWeaponInGameData(level->mainWeaponType) : nullptr;
  // Missing level or weapon data does not hold the player back. With damageRequire at 120, a
  // weapon of 120 starts the mission and one of 119 brings up the warning.
  if (!level || !weapon || weapon->specification.damage >= level->damageRequire) {
    Play();
    return;
  }
  StartRoutine(ShowChallengingMission(weapon->ID, level->damageRequire));
}

// Waits frame by frame for the icon atlas, then fills the warning panel. weaponID is taken by
// value because the routine goes on after its caller has returned.
engine::Routine MainMenuUIManager::ShowChallengingMission(std::string weaponID,
                                                          std::int32_t damageRequire) {
  if (!challengingMissionPanelController) {
    // Nothing could warn the player, and nothing should keep him from the
    // mission.
    engine::Log::Info("MainMenuUIManager: no challenging mission panel; playing");
    Play();
    co_return;
  }
  const auto load = GetWorld().Service<engine::SpriteAtlases>().LoadAsync(kChallengeIconAtlas);
  while (!load.operation.IsDone()) co_await engine::NextFrame{};
  // A failed load gives a null icon, and the panel is still set up so that the required damage is
  // shown.
  std::shared_ptr<const engine::Sprite> icon =
      load.operation.Succeeded() && load.atlas() ? load.atlas()->Get("Icon_" + weaponID) : nullptr;
  // The handle is read again here because the panel may have been destroyed during the wait.
  if (ChallengingMissionPanelController* panel = challengingMissionPanelController.Get())
    panel->SetUp(std::move(icon), damageRequire);
}

void MainMenuUIManager::Play() {
  if (AudioController* audio = AudioController::Instance()) audio->StopMusic();
  if (ISceneLoader* loader = ISceneLoader::Of(&GetWorld()))
    loader->LoadScene(GameConstain::GamePlay, "Mission_loading", false, true);
}

// --- Badges ---

bool MainMenuUIManager::CanUpdateWeapon(std::int32_t index) const {
  // The bounds are tested first, so an index outside the four weapon slots answers false.
  return index >= 0 && index < static_cast<std::int32_t>(canUpdateWeapons.size()) &&
         canUpdateWeapons[static_cast<std::size_t>(index)];
}

bool MainMenuUIManager::CanUpdateWeapon(const WeaponInGameData& weaponInGameData) {
  DataController* data = DataController::Instance();
  if (!data || !weaponInGameData.isOwned || weaponInGameData.level < 0) return false;
  const WeaponUpdateData* upgrades =
      data->GetWeaponUpdateData(weaponInGameData.weaponType, weaponInGameData.ID);
  if (!upgrades) return false;
  const auto level = static_cast<std::size_t>(weaponInGameData.level);
  // The weapon's level is also the index of its next upgrade. With 5 entries, level 4 reads the
  // last one and level 5 has nothing left to buy.
  if (level >= upgrades->weaponLevelDatas.size()) return false;
  const WeaponLevelData& next = upgrades->weaponLevelDatas[level];
  return weaponInGameData.cards >= next.cardsRequired && data->Cash() >= next.updatePirce;
}

// Flags a weapon type as soon as one of its weapons can be upgraded. The enum's value is the slot
// in canUpdateWeapons, and a type beyond the four slots is ignored.
void MainMenuUIManager::CheckCanUpdate(WeaponType type) {
  const auto slot = static_cast<std::size_t>(type);
  if (slot >= canUpdateWeapons.size()) return;
  // Cleared before the data is looked up, so that a missing controller or an empty list does not
  // leave an old flag standing.
  canUpdateWeapons[slot] = false;
  DataController* data = DataController::Instance();
  if (!data) return;
  for (const WeaponInGameData& weapon : data->GetWeaponIngameDatas(type)) {
    if (CanUpdateWeapon(weapon)) {
      canUpdateWeapons[slot] = true;
      return;
    }
  }
}

void MainMenuUIManager::CheckCanUpdateSoldier() {
  canUpdateSoidier = false;
  DataController* data = DataController::Instance();
  // Below this level OnSelectSoldierTab refuses to open the tab, so the flag stays off however
  // much cash there is.
  if (!data || data->Level() < kSoldierTabLevel) return;
  if (!data->GetSoldierIngameData(0)) return;  // fills the list on a fresh save
  const std::vector<SoldierInGameData>& soldiers = data->GetGameData().SoldierInGameDatas;
  for (std::size_t i = 0; i < soldiers.size(); ++i) {
    const SoldierInGameData& soldier = soldiers[i];
    // A soldier's position in the save is also the key to its upgrade table, so the order of the
    // saved list matters. Soldiers need cash alone, not cards.
    const SoldierUpdateData* upgrades = data->GetSoldierUpdateData(static_cast<std::int32_t>(i));
    if (!soldier.isOwned || !upgrades || soldier.level < 0) continue;
    const auto level = static_cast<std::size_t>(soldier.level);
    if (level >= upgrades->soldierLevelDatas.size()) continue;
    if (data->Cash() >= upgrades->soldierLevelDatas[level].updatePirce) {
      canUpdateSoidier = true;
      return;
    }
  }
}

void MainMenuUIManager::CheckNotification() {
  SetShown(goArmoryNotification, false);
  for (bool can : canUpdateWeapons)
    if (can) SetShown(goArmoryNotification, true);
  if (canUpdateSoidier) SetShown(goSoldierNotification, true);
  if (PlayerPrefs::GetInt(kFreeCrateKey) == 0) SetShown(goShopNotification, true);
}

void MainMenuUIManager::CheckAllBadges() {
  CheckCanUpdateSMG();
  CheckCanUpdateShotgun();
  CheckCanUpdateSniper();
  CheckCanUpdateMachineGun();
  CheckCanUpdateSoldier();
  // Comes last because it shows the badges from the flags that the checks above have just written.
  CheckNotification();
}

// --- Automatic popups ---

void MainMenuUIManager::CheckOpenPanel() {
  QueueEarlyPopups();
  if (isFirstTime) {
    // The first menu after start-up never asks for a rating.
    ProcessQueue();
    return;
  }
  // The early popups stay in the queue during this wait as well, so the rate popups line up behind
  // them and a single ProcessQueue call starts the run.
  StartRoutine(QueueRatePopupsAfterWait());
}

engine::Routine MainMenuUIManager::QueueRatePopupsAfterWait() {
  co_await engine::WaitForSeconds(kRateCheckDelay);
  QueueRatePopups();
  ProcessQueue();
}

void MainMenuUIManager::ProcessQueue() {
  if (queues.empty()) return;
  // The closure is moved out and its entry removed before the call. A popup that cannot be shown
  // may call ProcessQueue again from inside, and it has to find the next entry at the front.
  std::function<void()> popup = std::move(queues.front());
  queues.pop_front();
  popup();
}

// The order of the pushes is the order of showing. At level 6 with all tutorial flags at 0, the
// shotgun, weapon and store tutorials are queued, then the daily reward and the endless offer if
// they are due. The first tutorial that opens stops the run there.
void MainMenuUIManager::QueueEarlyPopups() {
  DataController* data = DataController::Instance();
  const std::int32_t level = PlayerLevel();
  if (level > 6 && data && data->IsNewLevel() && data->Build() <= GameConstain::MAXBUILD)
    queues.push_back([this] { OpenBuildPanel([this] { ProcessQueue(); }); });
  if (level > 1) QueueTutorial(GameConstain::UNLOCK_SHOTGUN_TUT, kShotgunTutorial);
  if (level > 2) QueueTutorial(GameConstain::UPDATE_WEAPON_TUT, kWeaponTutorial);
  if (level > 5) QueueTutorial(GameConstain::STORE_TUT, kStoreTutorial);
  if (level > 7 && PlayerPrefs::GetInt(GameConstain::BATTLEPASS_TUT) == 0) {
    queues.push_back([this] {
      // The pass starts afresh the first time it is taught.
      if (DataController* owner = DataController::Instance()) {
        // The reset happens when this entry's turn comes, not when it is queued, so a run that
        // stops earlier leaves the pass untouched. The pass is emptied first and given its
        // missions afterwards, since the assignment would wipe them.
        BattlePassDataSave& pass = owner->GetGameData().battlePassDataSave;
        pass = BattlePassDataSave{};
        ResetBattlePassMissions(pass, BattlePassHelper::GetMission());
      }
      PlayerPrefs::SetInt(GameConstain::BATTLEPASS_TUT, 1);
      OpenTutorial(kBattlePassTutorial);
    });
  }
  if (level > 10) QueueTutorial(GameConstain::UPDATE_SOLDIER_TUT, kSoldierTutorial);
  if (level > 1 && PlayerPrefs::GetInt(GameConstain::CLAIM_DAILY_REWARD) == 0)
    queues.push_back([this] { OpenDailyReward(); });
  if (level >= 5 && PlayerPrefs::GetInt(GameConstain::ENDLESS_OFFER_PROCESS) < kEndlessOfferSteps &&
      PlayerPrefs::GetInt(GameConstain::AUTO_SHOW_ENDLESS_OFFER_POPUP) != 1) {
    // Marked at once: a tutorial ahead of it may end this visit's queue, and
    // the offer still counts as made for the day.
    PlayerPrefs::SetInt(GameConstain::AUTO_SHOW_ENDLESS_OFFER_POPUP, 1);
    queues.push_back([this] { OpenEndlessOffer(); });
  }
}

void MainMenuUIManager::QueueRatePopups() {
  const DataController* data = DataController::Instance();
  const std::int32_t level = PlayerLevel();
  // This test needs a level above 4 and the next one exactly 4, so a call queues at most one rate
  // popup. A player without a stored rating reads as 1 and can still be asked.
  if (level > 4 && data && data->completedLevelsThisSession == 2 &&
      PlayerPrefs::GetInt(kRatingKey, 1) != 5)
    queues.push_back([this] { OpenRatePopUp(); });
  if (level == 4 && PlayerPrefs::GetInt(GameConstain::AUTO_SHOW_RATE_POPUP) == 0)
    queues.push_back([this] { OpenRatePopUp(); });
}

// Queues a tutorial whose flag is still 0. The flag is set when the tutorial's turn comes, so one
// that was queued but not reached keeps its 0. Both arguments are kept as views in the closure, so
// their text has to outlive the queue.
void MainMenuUIManager::QueueTutorial(std::string_view flag, std::string_view tutorial) {
  if (PlayerPrefs::GetInt(flag) != 0) return;
  queues.push_back([this, flag, tutorial] {
    PlayerPrefs::SetInt(flag, 1);
    OpenTutorial(tutorial);
  });
}

void MainMenuUIManager::OpenTutorial(std::string_view tutorial) {
  // A tutorial leads the player itself: the rest of the queue waits for the
  // next visit. Without its canvas the queue goes on.
  // (A canvas that cannot be loaded has been logged by the loader.)
  if (!GetWorld().Service<engine::Templates>().Instantiate(tutorial)) ProcessQueue();
}

void MainMenuUIManager::OpenDailyReward() {
  engine::GameObject* popup = nullptr;
  if (goDailyRewardPopUp.empty())
    engine::Log::Info("MainMenuUIManager: no daily reward popup to show");
  else
    popup =
        GetWorld().Service<engine::Templates>().Instantiate(goDailyRewardPopUp, &GetGameObject());
  RunWhenPanelCloses(*this, popup, [this] { ProcessQueue(); });
}

void MainMenuUIManager::OpenEndlessOffer() {
  UIManager* ui = UIManager::Instance();
  if (!ui) {
    engine::Log::Info("MainMenuUIManager: no screen manager for the endless offer");
    ProcessQueue();
    return;
  }
  // The panel is handed over through a callback, which may run after this menu is gone, so the
  // menu is looked up again before it waits for the panel to close.
  ui->GetOfferPanel(kEndlessOfferPack,
                    [self = engine::Handle<MainMenuUIManager>(this)](engine::GameObject* panel) {
                      if (MainMenuUIManager* menu = self.Get())
                        RunWhenPanelCloses(*menu, panel, [menu] { menu->ProcessQueue(); });
                    });
}

void MainMenuUIManager::OpenRatePopUp() {
  // Set even when there is no popup to show. It stops the level 4 request from being queued again,
  // while the request for higher levels does not read it.
  PlayerPrefs::SetInt(GameConstain::AUTO_SHOW_RATE_POPUP, 1);
  engine::GameObject* popup = goRatePopUp.Get();
  if (popup)
    popup->SetActive(true);
  else
    engine::Log::Info("MainMenuUIManager: no rate popup to show");
  RunWhenPanelCloses(*this, popup, [this] { ProcessQueue(); });
}

}  // namespace game
