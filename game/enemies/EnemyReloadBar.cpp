/*
 * Counts frame time into the fill and, once full, resets the timer and switches its own object
 * off, which also ends the updates.
 */
#include "game/enemies/EnemyReloadBar.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/mission/FightLinks.h"

namespace game {

void EnemyReloadBar::Update() {
  if (IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get())
    if (engine::Camera* main = camera->MainCamera())
      GetTransform().SetEulerAngles({0.0f, main->GetTransform().eulerAngles().y, 0.0f});
  timer += GetWorld().GetTime().deltaTime;
  // A timerMax of 0 shows a full dial and avoids the division.
  if (engine::Image* fill = redCir.Get())
    fill->SetFillAmount(timerMax > 0.0f ? timer / timerMax : 1.0f);
  if (timer < timerMax) return;
  timer = 0.0f;
  GetGameObject().SetActive(false);
}

}  // namespace game
