#include "game/ui/settings/SettingPanelController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameConstain.h"
#include "game/core/PlayerPrefs.h"
#include "game/mission/ISceneLoader.h"
#include "game/ui/AudioController.h"
#include "game/ui/VibrationController.h"
#include "game/ui/settings/LanguegePanelController.h"
#include "game/ui/settings/WindowSettings.h"

#ifndef MF_GAME_VERSION
#error "MF_GAME_VERSION is set by the game's build"
#endif

namespace game {

namespace {

void ShowPair(const engine::Handle<engine::GameObject>& on,
              const engine::Handle<engine::GameObject>& off, bool value) {
  if (engine::GameObject* o = on.Get()) o->SetActive(value);
  if (engine::GameObject* o = off.Get()) o->SetActive(!value);
}

void WireSettingButton(const engine::Handle<engine::Button>& button,
                       engine::Handle<SettingPanelController> panel,
                       void (SettingPanelController::*action)()) {
  if (engine::Button* b = button.Get())
    b->onClick.AddListener([panel, action] {
      if (SettingPanelController* p = panel.Get()) (p->*action)();
    });
}

}  // namespace

std::string_view GameVersion() {
  return MF_GAME_VERSION;
}

SettingPanelController::SettingPanelController(const SettingPanelController& other)
    : engine::Component(other),
      goMusicOn(other.goMusicOn),
      goMusicOff(other.goMusicOff),
      goSoundOn(other.goSoundOn),
      goSoundOff(other.goSoundOff),
      goVibrationOn(other.goVibrationOn),
      goVibrationOff(other.goVibrationOff),
      goFullscreenOn(other.goFullscreenOn),
      goFullscreenOff(other.goFullscreenOff),
      versionTxt(other.versionTxt),
      goLanguagePanel(other.goLanguagePanel),
      musicBtn(other.musicBtn),
      soundBtn(other.soundBtn),
      vibrationBtn(other.vibrationBtn),
      fullscreenBtn(other.fullscreenBtn),
      languageBtn(other.languageBtn),
      mainMenuBtn(other.mainMenuBtn),
      closeBtn(other.closeBtn) {}

void SettingPanelController::OnStart() {
  Wire();
  RefreshMarks();
  if (engine::Text* label = versionTxt.Get()) label->SetText("Ver " + std::string(GameVersion()));
}

void SettingPanelController::Wire() {
  if (wired_) return;
  wired_ = true;
  const engine::Handle<SettingPanelController> self(this);
  WireSettingButton(musicBtn, self, &SettingPanelController::ToggleMusic);
  WireSettingButton(soundBtn, self, &SettingPanelController::ToggleSound);
  WireSettingButton(vibrationBtn, self, &SettingPanelController::ToggleVibration);
  WireSettingButton(fullscreenBtn, self, &SettingPanelController::ToggleFullscreen);
  WireSettingButton(languageBtn, self, &SettingPanelController::OnClickLanguageBtn);
  WireSettingButton(mainMenuBtn, self, &SettingPanelController::OnClickMainMenuBtn);
  WireSettingButton(closeBtn, self, &SettingPanelController::OnClickCloseBtn);
}

void SettingPanelController::RefreshMarks() {
  ShowPair(goMusicOn, goMusicOff, AudioController::Music());
  ShowPair(goSoundOn, goSoundOff, AudioController::SFX());
  ShowPair(goVibrationOn, goVibrationOff, VibrationController::VIBRATION());
  ShowPair(goFullscreenOn, goFullscreenOff, WindowSettings::Fullscreen());
}

void SettingPanelController::ToggleMusic() {
  const bool on = !AudioController::Music();
  if (AudioController* audio = AudioController::Instance())
    audio->SetMusic(on);
  else
    PlayerPrefs::SetInt(AudioController::kMusicKey, on ? 1 : 0);
  RefreshMarks();
}

void SettingPanelController::ToggleSound() {
  const bool on = !AudioController::SFX();
  if (AudioController* audio = AudioController::Instance())
    audio->SetSFX(on);
  else
    PlayerPrefs::SetInt(AudioController::kSfxKey, on ? 1 : 0);
  RefreshMarks();
}

void SettingPanelController::ToggleVibration() {
  const bool on = !VibrationController::VIBRATION();
  if (VibrationController* haptics = VibrationController::Instance())
    haptics->ToggleVibration(on);
  else
    PlayerPrefs::SetInt(VibrationController::kVibrationKey, on ? 1 : 0);
  RefreshMarks();
}

void SettingPanelController::ToggleFullscreen() {
  WindowSettings::SetFullscreen(!WindowSettings::Fullscreen());
  RefreshMarks();
}

void SettingPanelController::Show() {
  GetGameObject().SetActive(true);
  RefreshMarks();
}

void SettingPanelController::Hide() {
  GetGameObject().SetActive(false);
}

void SettingPanelController::OnClickLanguageBtn() {
  engine::GameObject* panelObject = goLanguagePanel.Get();
  if (!panelObject) return;
  panelObject->SetActive(true);
  if (auto* panel = panelObject->GetComponent<LanguegePanelController>()) {
    const engine::Handle<SettingPanelController> self(this);
    panel->closeAction = [self] {
      if (SettingPanelController* settings = self.Get()) settings->Show();
    };
  }
  Hide();
}

void SettingPanelController::OnClickMainMenuBtn() {
  if (ISceneLoader* loader = ISceneLoader::Current())
    loader->LoadScene(GameConstain::MainMenu, "Main_menu_loading", true, true);
  OnClickCloseBtn();
}

void SettingPanelController::OnClickCloseBtn() {
  Hide();
  GetWorld().SetTimeScale(1.0f);
}

}  // namespace game
