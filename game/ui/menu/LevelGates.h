#pragma once
// Menu features that wait for the player's progress.
//
//   AutoDeactiveWithLevel  a lock overlay: removes itself once the level
//                          reaches levelRequire, else counts the missions
//                          still to go on its label.
//   AutoUnlockWithLevel    a feature: stays hidden while the level is below
//                          levelRequire.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ui/map/LocalizedArgumentText.h"

namespace game {

class AutoDeactiveWithLevel : public engine::Component {
  ENGINE_COMPONENT(AutoDeactiveWithLevel)

  std::int32_t levelRequire = 0;
  engine::Handle<LocalizedArgumentText> localizeStringEvent;  // optional

  template <typename F>
  static void Describe(F& f) {
    f.Add("levelRequire", &AutoDeactiveWithLevel::levelRequire);
    f.Add("localizeStringEvent", &AutoDeactiveWithLevel::localizeStringEvent);
  }

 protected:
  void OnStart() override;
};

class AutoUnlockWithLevel : public engine::Component {
  ENGINE_COMPONENT(AutoUnlockWithLevel)

  std::int32_t levelRequire = 0;

  template <typename F>
  static void Describe(F& f) {
    f.Add("levelRequire", &AutoUnlockWithLevel::levelRequire);
  }

 protected:
  void OnStart() override;
};

// The player's level: the next mission to play, 0 without a save.
std::int32_t PlayerLevel();

}  // namespace game
