#pragma once
// The settings popup: music, sound effects, vibration and fullscreen, each
// an on/off pair of marks over its button; the language list; the game's
// version; and, in a mission, the way back to the main menu.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class SettingPanelController final : public engine::Component {
  ENGINE_COMPONENT(SettingPanelController)
  SettingPanelController() = default;
  SettingPanelController(const SettingPanelController& other);

  engine::Handle<engine::GameObject> goMusicOn;
  engine::Handle<engine::GameObject> goMusicOff;
  engine::Handle<engine::GameObject> goSoundOn;
  engine::Handle<engine::GameObject> goSoundOff;
  engine::Handle<engine::GameObject> goVibrationOn;
  engine::Handle<engine::GameObject> goVibrationOff;
  engine::Handle<engine::GameObject> goFullscreenOn;
  engine::Handle<engine::GameObject> goFullscreenOff;
  engine::Handle<engine::Text> versionTxt;
  // Holds a LanguegePanelController.
  engine::Handle<engine::GameObject> goLanguagePanel;
  // The popup's own box, when the language list lives inside the popup's
  // object: while the list is open only the box is hidden.
  engine::Handle<engine::GameObject> goContent;
  engine::Handle<engine::Button> musicBtn;
  engine::Handle<engine::Button> soundBtn;
  engine::Handle<engine::Button> vibrationBtn;
  engine::Handle<engine::Button> fullscreenBtn;
  engine::Handle<engine::Button> languageBtn;
  engine::Handle<engine::Button> mainMenuBtn;
  engine::Handle<engine::Button> closeBtn;

  template <typename F>
  static void Describe(F& f) {
    f.Add("goMusicOn", &SettingPanelController::goMusicOn);
    f.Add("goMusicOff", &SettingPanelController::goMusicOff);
    f.Add("goSoundOn", &SettingPanelController::goSoundOn);
    f.Add("goSoundOff", &SettingPanelController::goSoundOff);
    f.Add("goVibrationOn", &SettingPanelController::goVibrationOn);
    f.Add("goVibrationOff", &SettingPanelController::goVibrationOff);
    f.Add("goFullscreenOn", &SettingPanelController::goFullscreenOn);
    f.Add("goFullscreenOff", &SettingPanelController::goFullscreenOff);
    f.Add("versionTxt", &SettingPanelController::versionTxt);
    f.Add("goLanguagePanel", &SettingPanelController::goLanguagePanel);
    f.Add("goContent", &SettingPanelController::goContent);
    f.Add("musicBtn", &SettingPanelController::musicBtn);
    f.Add("soundBtn", &SettingPanelController::soundBtn);
    f.Add("vibrationBtn", &SettingPanelController::vibrationBtn);
    f.Add("fullscreenBtn", &SettingPanelController::fullscreenBtn);
    f.Add("languageBtn", &SettingPanelController::languageBtn);
    f.Add("mainMenuBtn", &SettingPanelController::mainMenuBtn);
    f.Add("closeBtn", &SettingPanelController::closeBtn);
  }

  void Show();
  void Hide();

  // Each writes the opposite of the setting through its service and shows
  // the new value.
  void ToggleMusic();
  void ToggleSound();
  void ToggleVibration();
  void ToggleFullscreen();
  // Shows the language list and gives its close hook the job of bringing
  // this popup back.
  void OnClickLanguageBtn();
  // In a mission: back to the main menu, then closes.
  void OnClickMainMenuBtn();
  // Hides the popup and lets time run again (a mission stops it while the
  // popup is open).
  void OnClickCloseBtn();
  // Shows every pair as its setting stands, and the main-menu button only
  // outside the main menu.
  void RefreshMarks();

 protected:
  void OnStart() override;

 private:
  void Wire();
  // "Ver <version>", in the player's language once the text arrives.
  void ShowVersion();
  bool wired_ = false;
};

// The game's version, as the settings popup shows it.
std::string_view GameVersion();

}  // namespace game
