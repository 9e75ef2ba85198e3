/*
 * Runs the settings popup. On start it connects the buttons, sets the on/off marks and fills the
 * version label. A toggle reads the present value, writes its opposite and calls RefreshMarks,
 * which reads the settings again, so no copy of them is kept in the panel. The language list and
 * the popup's own box take turns on screen: opening the list hides the box, and a close hook on
 * the list calls Show. Callbacks hold handles rather than pointers and look the object up when
 * they run.
 */
#include "game/ui/settings/SettingPanelController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/GameConstain.h"
#include "game/core/PlayerPrefs.h"
#include "game/mission/ISceneLoader.h"
#include "game/mission/TimeController.h"
#include "game/ui/AudioController.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/VibrationController.h"
#include "game/ui/effects/CallbackWhenClose.h"
#include "game/ui/settings/WindowSettings.h"

#ifndef MF_GAME_VERSION
#error "MF_GAME_VERSION is set by the game's build"
#endif

namespace game {

namespace {

// "Ver {0}" in the player's language.
constexpr std::string_view kVersionKey = "Version";

// With `value` true the first object is shown and the second hidden; false swaps them. Each handle
// is checked by itself, so a popup that lacks one mark still updates the other.
void ShowPair(const engine::Handle<engine::GameObject>& on,
              const engine::Handle<engine::GameObject>& off, bool value) {
  if (engine::GameObject* o = on.Get()) o->SetActive(value);
  if (engine::GameObject* o = off.Get()) o->SetActive(!value);
}

void WireSettingButton(const engine::Handle<engine::Button>& button,
                       engine::Handle<SettingPanelController> panel,
                       void (SettingPanelController::*action)()) {
  // A button not set in the scene is skipped, which leaves its action without a control.
  if (engine::Button* b = button.Get())
    b->onClick.AddListener([panel, action] {
      // The panel is looked up at each click, so a button that outlives its panel does nothing.
      if (SettingPanelController* p = panel.Get()) (p->*action)();
    });
}

// Through the setting's service when the scene has one (it mirrors the
// value), else straight into its preference.
template <typename Service>
void WriteSetting(bool on, Service* service, void (Service::*write)(bool), std::string_view key) {
  // The direct path stores exactly 1 or 0, so turning a setting off writes 0 rather than removing
  // the key.
  if (service)
    (service->*write)(on);
  else
    PlayerPrefs::SetInt(key, on ? 1 : 0);
}

}  // namespace

// The view is not a copy: the macro must expand to text that lasts as long as the program, such as
// a quoted literal.
std::string_view GameVersion() {
  return MF_GAME_VERSION;
}

// `wired_` is left out of the list, so it starts false and the copy connects its buttons in its
// own OnStart. A new handle field must be added here as well as in Describe, or copies will lack
// it.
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
      goContent(other.goContent),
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
  ShowVersion();
}

void SettingPanelController::Wire() {
  // Connecting twice would run each action twice per click: music would go from on to off and back
  // to on, and the button would seem dead.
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

void SettingPanelController::ShowVersion() {
  engine::Text* label = versionTxt.Get();
  if (!label) return;
  const std::string version(GameVersion());
  // The plain text goes in first, so the label has something to show until the translation
  // arrives, and keeps it if there is no localization manager or no translated text.
  label->SetText("Ver " + version);
  LocalizationManager* texts = LocalizationManager::Instance();
  if (!texts) return;
  const engine::Handle<engine::Text> target = versionTxt;
  const std::string arguments[] = {version};
  texts->GetLocalizedText(kVersionKey, LocalizationManager::kTable, arguments,
                          [target](const std::optional<std::string>& text) {
                            // The label may be gone by the time the text arrives, so both it and
                            // the text are checked.
                            if (engine::Text* t = target.Get(); t && text) t->SetText(*text);
                          });
}

void SettingPanelController::RefreshMarks() {
  // The way back to the main menu is for missions only.
  if (engine::GameObject* button = mainMenuBtn ? &mainMenuBtn->GetGameObject() : nullptr)
    button->SetActive(GetWorld().GetActiveScene().GetName() != GameConstain::MainMenu);
  ShowPair(goMusicOn, goMusicOff, AudioController::Music());
  ShowPair(goSoundOn, goSoundOff, AudioController::SFX());
  ShowPair(goVibrationOn, goVibrationOff, VibrationController::VIBRATION());
  // This pair follows the stored preference, which SetFullscreen writes before it asks the window
  // to change, so the mark is right without waiting for the window.
  ShowPair(goFullscreenOn, goFullscreenOff, WindowSettings::Fullscreen());
}

void SettingPanelController::ToggleMusic() {
  WriteSetting(!AudioController::Music(), AudioController::Instance(), &AudioController::SetMusic,
               AudioController::kMusicKey);
  RefreshMarks();
}

void SettingPanelController::ToggleSound() {
  WriteSetting(!AudioController::SFX(), AudioController::Instance(), &AudioController::SetSFX,
               AudioController::kSfxKey);
  RefreshMarks();
}

void SettingPanelController::ToggleVibration() {
  // The service's ToggleVibration is given the wanted value, just like the two audio setters; the
  // flip is done here by the negation.
  WriteSetting(!VibrationController::VIBRATION(), VibrationController::Instance(),
               &VibrationController::ToggleVibration, VibrationController::kVibrationKey);
  RefreshMarks();
}

void SettingPanelController::ToggleFullscreen() {
  WindowSettings::SetFullscreen(!WindowSettings::Fullscreen());
  RefreshMarks();
}

void SettingPanelController::Show() {
  GetGameObject().SetActive(true);
  // Opening the language list may have hidden only this box, so activating the popup's object
  // alone would not bring it back.
  if (engine::GameObject* content = goContent.Get()) content->SetActive(true);
  RefreshMarks();
}

// Leaves the time scale alone; OnClickCloseBtn is the path that sets it.
void SettingPanelController::Hide() {
  GetGameObject().SetActive(false);
}

void SettingPanelController::OnClickLanguageBtn() {
  engine::GameObject* panelObject = goLanguagePanel.Get();
  // Without a list the popup stays as it is, since nothing would bring it back once hidden.
  if (!panelObject) return;
  panelObject->SetActive(true);
  auto* hook = panelObject->GetComponent<CallbackWhenClose>();
  // The hook is added on the first opening and found again on later ones, so the list does not
  // collect several.
  if (!hook) hook = &panelObject->AddComponent<CallbackWhenClose>();
  const engine::Handle<SettingPanelController> self(this);
  const engine::Handle<engine::GameObject> list = goLanguagePanel;
  // The list's own active flag tells the two cases apart: false once the list itself was closed,
  // still true when only the popup around it went inactive.
  hook->SetActionAfterClose([self, list] {
    // Only the list's own closing brings the popup back; the whole popup
    // being put away takes the list with it.
    if (list && list->activeSelf()) return;
    if (SettingPanelController* settings = self.Get()) settings->Show();
  });
  // A list inside the popup's object would vanish with it, so only the box is hidden there.
  // Without a box the whole popup is hidden.
  if (engine::GameObject* content = goContent.Get())
    content->SetActive(false);
  else
    Hide();
}

void SettingPanelController::OnClickMainMenuBtn() {
  if (ISceneLoader* loader = ISceneLoader::Current())
    loader->LoadScene(GameConstain::MainMenu, "Main_menu_loading", true, true);
  // Runs with or without a loader, so the popup closes and the time scale returns to 1 either way.
  OnClickCloseBtn();
}

void SettingPanelController::OnClickCloseBtn() {
  Hide();
  TimeController::SetTimeScale(GetWorld(), 1.0f);
}

}  // namespace game
