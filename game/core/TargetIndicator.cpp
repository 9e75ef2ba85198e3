/*
 * Keeps an indicator's in-use flag and its object's active state in step.
 */
#include "game/core/TargetIndicator.h"

#include "engine/core/GameObject.h"

namespace game {

void TargetIndicator::Activate(bool value) {
  Active = value;
  GetGameObject().SetActive(value);
}

}  // namespace game
