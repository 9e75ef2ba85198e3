/*
 * Drives the mission's full-screen moments: it registers itself as the world's mission HUD on
 * creation and withdraws on destruction. Win and death each start a routine that waits and then
 * switches a popup on, while declining the revive swaps popups at once. A weapon trial loads its
 * icon first and then builds the panel. The intro looks up its text, splits it and spawns the
 * typing panel, and where there is nothing to show it runs the completion callback directly.
 */
#include "game/ui/GamePlayUIManager.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Image.h"
#include "game/data/DataController.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"
#include "game/ui/AudioController.h"
#include "game/ui/IntroPanelManager.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/TryWeaponPanelControl.h"

namespace game {
namespace {

constexpr std::string_view kWeaponAtlas = "Weapon_Icon";

// An empty handle is skipped, so a popup left out of the template costs nothing.
void Show(const engine::Handle<engine::GameObject>& object, bool on) {
  if (engine::GameObject* o = object.Get()) o->SetActive(on);
}

void StopMusic() {
  if (AudioController* audio = AudioController::Instance()) audio->StopMusic();
}

}  // namespace

void GamePlayUIManager::OnCreate() {
  MissionLinks::Of(GetWorld()).hud.Set(*this, *this);
}

void GamePlayUIManager::OnDestroy() {
  MissionLinks::Of(GetWorld()).hud.ClearIf(this);
}

void GamePlayUIManager::OnStart() {
  Show(goWinPopUp, false);
  Show(goFailPopUp, false);
}

void GamePlayUIManager::OnWin() {
  StartRoutine(ShowAfter(kWinDelay, goWinPopUp, true));
}

// Only the popup waits; the analytics event goes out at once, with the wave reached at the moment
// of death. Level 4, difficulty 1, wave 2 gives "FAIL_4_Difficulty_1_2", and a missing controller
// puts 0 in its place.
void GamePlayUIManager::OnFail() {
  StartRoutine(ShowAfter(kReviveDelay, goRevivePopUp, false));
  const DataController* data = DataController::Instance();
  const GameManager* game = GameManager::Instance();
  const LevelControl* level = game ? game->levelControl.Get() : nullptr;
  if (IAnalyticsSink* analytics = MissionLinks::Of(GetWorld()).analytics.Get())
    analytics->LogEvent(fmt::format("FAIL_{}_Difficulty_{}_{}", data ? data->levelSelect : 0,
                                    data ? data->difficultySelect : 0,
                                    level ? level->currentWave : 0));
}

// Winning passes true for stopMusic. Death passes false, so the music plays on under the revive
// offer until OpenFailPopUp stops it.
engine::Routine GamePlayUIManager::ShowAfter(float seconds,
                                             engine::Handle<engine::GameObject> popup,
                                             bool stopMusic) {
  co_await engine::WaitForSeconds(seconds);
  Show(popup, true);
  if (stopMusic) StopMusic();
}

void GamePlayUIManager::OpenFailPopUp() {
  Show(goRevivePopUp, false);
  StopMusic();
  Show(goFailPopUp, true);
}

void GamePlayUIManager::OnClickSettingBtn() {
  // Without a settings panel nothing would ever restore the time.
  if (!goSettingPanel) return;
  GetWorld().SetTimeScale(0.0f);
  Show(goSettingPanel, true);
}

void GamePlayUIManager::ShowTryWeapon(const WeaponInGameData& weapon, std::int32_t tagId) {
  StartRoutine(LoadTrialIcon(weapon, tagId));
}

// The weapon is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle across the frames spent waiting.
engine::Routine GamePlayUIManager::LoadTrialIcon(WeaponInGameData weapon, std::int32_t tagId) {
  // Polled, not awaited through a capturing lambda (see PlayerUIControl).
  const auto load = GetWorld().Service<engine::SpriteAtlases>().LoadAsync(kWeaponAtlas);
  while (!load.operation.IsDone()) co_await engine::NextFrame{};
  // A failed load leaves the icon null, and the offer is still made without it.
  std::shared_ptr<const engine::Sprite> icon =
      load.operation.Succeeded() && load.atlas() ? load.atlas()->Get("Icon_" + weapon.ID) : nullptr;
  GetTryWeaponPanel(std::move(icon), weapon, tagId);
}

engine::GameObject* GamePlayUIManager::GetTryWeaponPanel(std::shared_ptr<const engine::Sprite> icon,
                                                         const WeaponInGameData& data,
                                                         std::int32_t tagId) {
  engine::GameObject* panel =
      GetWorld().Service<engine::Templates>().Instantiate(tryWeaponPanel, &GetGameObject());
  if (!panel) return nullptr;
  auto* control = panel->GetComponent<TryWeaponPanelControl>();
  if (!control) {
    // An offer nobody can answer would hold the first wave back for good.
    engine::Log::Warning("GamePlayUIManager: no TryWeaponPanelControl in {}", tryWeaponPanel);
    GetWorld().Destroy(*panel);
    if (GameManager* game = GameManager::Instance()) {
      game->DontTryWeapon();
      if (LevelControl* level = game->levelControl.Get()) level->StartWave();
    }
    return nullptr;
  }
  // Stored only once the control is found, so the handle is never set to the panel destroyed
  // above.
  goTryWeaponPanel = panel;
  control->SetUp(std::move(icon), data, tagId);
  return panel;
}

void GamePlayUIManager::SpawnIntro(std::string_view key, std::function<void()> onComplete) {
  LocalizationManager* texts = LocalizationManager::Instance();
  if (!texts) {
    if (onComplete) onComplete();
    return;
  }
  // The callback holds a handle instead of a raw pointer, since the text may arrive after this
  // component is gone.
  texts->GetLocalizedText(
      key, LocalizationManager::kTable,
      [self = engine::Handle<GamePlayUIManager>(this),
       onComplete = std::move(onComplete)](const std::optional<std::string>& text) mutable {
        if (GamePlayUIManager* manager = self.Get())
          manager->StartIntro(text, std::move(onComplete));
      });
}

void GamePlayUIManager::StartIntro(const std::optional<std::string>& text,
                                   std::function<void()> onComplete) {
  if (!text || text->empty()) {
    if (onComplete) onComplete();
    return;
  }
  // "<body>_<heading>"; anything after a second "_" is not shown.
  const size_t cut = text->find('_');
  // With "Hello_1 May_x", cut is 5 and end is 11, so the body is "Hello" and the heading is the 5
  // characters "1 May". Without a "_" the whole text is the body and the heading stays empty.
  std::string content = text->substr(0, cut);
  std::string date;
  if (cut != std::string::npos) {
    const size_t end = text->find('_', cut + 1);
    date = text->substr(cut + 1, end == std::string::npos ? std::string::npos : end - cut - 1);
  }
  // onComplete is copied here, not moved, so it can still be called below when no panel was made.
  if (!IntroPanelManager::Spawn(GetWorld(), introPanel, &GetGameObject(), std::move(date),
                                std::move(content), onComplete)) {
    if (onComplete) onComplete();
    return;
  }
  if (GameManager* game = GameManager::Instance()) game->OnIntroShown();
}

}  // namespace game
