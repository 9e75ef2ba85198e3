#pragma once
// An enemy soldier's footsteps: the walk and run clips' "TriggerFootStep"
// events each play one of `audioClips` once, as the player's do.

#include "game/player/FootStepAudio.h"

namespace game {

class EnemyFootStepAudio : public FootStepAudio {
  ENGINE_COMPONENT(EnemyFootStepAudio)
};

}  // namespace game
