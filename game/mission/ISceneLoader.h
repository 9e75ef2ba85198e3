#pragma once
// What the rest of the game asks of the scene controller. The controller
// registers itself as the current loader; the save's start-up goes through it.

#include <string_view>

namespace game {

class ISceneLoader {
 public:
  virtual ~ISceneLoader() = default;
  virtual void LoadScene(std::string_view sceneName, std::string_view keyInfo,
                         bool allowLoadingDeactivation, bool currentAddressable) = 0;

  static ISceneLoader* Current() { return current_; }
  static void SetCurrent(ISceneLoader* loader) { current_ = loader; }

 private:
  static inline ISceneLoader* current_ = nullptr;
};

}  // namespace game
