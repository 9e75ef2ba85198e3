#pragma once
// The weapon-control lessons of the training missions, as far as the
// campaign's progress needs them: each watches its mission and, when the
// lesson is learnt, records it so that it is not given again. The SMG lesson
// (the first training mission) hands the player one grenade in its second
// group and raises the save to mission 1 once that grenade has been thrown;
// the machine-gun and sniper lessons mark their preference once their
// mission reaches its second wave. Their on-screen hints (the hand and the
// texts of the tutorial overlay) are shown by the overlay, which is not part
// of these components.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

class LevelControl;

class SMGControlTutorial : public engine::Component {
  ENGINE_COMPONENT(SMGControlTutorial)

  // 0: not started; 1: aiming taught; 2: firing taught, waiting for the
  // second group; 3: the grenade handed over, waiting for its throw.
  std::int32_t step = 0;

  template <typename F>
  static void Describe(F& f) {
    f.Add("step", &SMGControlTutorial::step);
  }

 protected:
  void Update() override;
};

class MachineGunControlTutorial : public engine::Component {
  ENGINE_COMPONENT(MachineGunControlTutorial)

  template <typename F>
  static void Describe(F& /*f*/) {}

 protected:
  void Update() override;
};

class SniperControlTutorial : public engine::Component {
  ENGINE_COMPONENT(SniperControlTutorial)

  template <typename F>
  static void Describe(F& /*f*/) {}

 protected:
  void Update() override;
};

}  // namespace game
