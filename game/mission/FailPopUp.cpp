/*
 * Ties the panel's two buttons to scene loads through the current scene loader; without a loader
 * no scene is loaded.
 */
#include "game/mission/FailPopUp.h"

#include "engine/core/World.h"
#include "game/core/GameConstain.h"
#include "game/data/DataController.h"
#include "game/mission/ISceneLoader.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

namespace {

void LoadMainMenu() {
  if (ISceneLoader* loader = ISceneLoader::Current())
    loader->LoadScene(GameConstain::MainMenu, "Main_menu_loading", true, true);
}

}  // namespace

void FailPopUp::OnStart() {
  // A second start would otherwise add the listeners again, and one click would run its handler
  // twice.
  if (listening_) return;
  listening_ = true;
  // The listeners keep a handle instead of `this`, so a click that outlives the panel does
  // nothing.
  const engine::Handle<FailPopUp> self(this);
  if (engine::Button* button = mainMenuBtn.Get())
    button->onClick.AddListener([self] {
      if (FailPopUp* popup = self.Get()) popup->OnClickMainMenuBtn();
    });
  if (engine::Button* button = tryAgainBtn.Get())
    button->onClick.AddListener([self] {
      if (FailPopUp* popup = self.Get()) popup->OnClickTryAgainBtn();
    });
}

void FailPopUp::OnClickMainMenuBtn() {
  const DataController* data = DataController::Instance();
  IPopupPresenter* popups = MissionLinks::Of(GetWorld()).popups.Get();
  // With 3 keys the menu load is handed to the airdrop panel as its callback; with 2, or without
  // data or a presenter, it runs at once.
  if (data && data->Key() >= kAirdropKeys && popups) {
    popups->OpenAirdropPanel([] { LoadMainMenu(); });
    return;
  }
  LoadMainMenu();
}

void FailPopUp::OnClickTryAgainBtn() {
  if (ISceneLoader* loader = ISceneLoader::Current())
    loader->LoadScene(GameConstain::GamePlay, "Mission_loading", false, true);
}

}  // namespace game
