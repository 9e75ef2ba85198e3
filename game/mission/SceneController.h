#pragma once
// Every change of scene goes through here: the loading screen with its
// percentage and caption, the background load, the timed fill of the bar,
// the announcement on the bus, and closing the screen once the new scene
// says it is ready.

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"
#include "game/mission/ISceneLoader.h"

namespace game {

class SceneController : public SingletonPersistent<SceneController>, public ISceneLoader {
  ENGINE_COMPONENT(SceneController)

  // A load is in progress; further requests are dropped (but for their
  // allowLoadingDeactivation, which replaces the current one).
  bool isLoading = false;
  engine::Handle<engine::GameObject> loadingPanel;
  engine::Handle<engine::Text> processTxt;
  engine::Handle<engine::Text> loadingTxt;
  engine::Handle<engine::Image> fillImg;
  // The new scene is ready: the loading screen may close. A mission sets it
  // once its player is initialised.
  bool allowLoadingDeactivation = true;

  template <typename F>
  static void Describe(F& f) {
    f.Add("loadingPanel", &SceneController::loadingPanel);
    f.Add("processTxt", &SceneController::processTxt);
    f.Add("loadingTxt", &SceneController::loadingTxt);
    f.Add("fillImg", &SceneController::fillImg);
    f.Add("allowLoadingDeactivation", &SceneController::allowLoadingDeactivation);
  }

  // currentAddressable is false only for the first load after start-up,
  // whose fill lasts 8 s and which announces OnFirstTime before
  // OnSceneLoaded; every later load fills for 1 s.
  void LoadScene(std::string_view sceneName, std::string_view keyInfo,
                 bool allowLoadingDeactivation, bool currentAddressable) override;

  float Progress() const { return progress_; }

  // Seconds of the timed fill after the scene is in.
  static constexpr float kFillSeconds = 1.0f;
  static constexpr float kStartupFillSeconds = 8.0f;

 protected:
  void OnRegistration() override;
  void OnDestroy() override;

 private:
  engine::Routine Load(std::string sceneName, bool startup);
  void Show(float progress);
  float progress_ = 0.0f;
};

// The main menu scene's marker: it holds nothing and does nothing.
class MainMenuController : public engine::Component {
  ENGINE_COMPONENT(MainMenuController)
};

}  // namespace game
