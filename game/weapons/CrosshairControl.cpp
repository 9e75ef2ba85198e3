/*
 * Switches between crosshair widgets by activating one object and deactivating the previous, and
 * forwards shots to the current one. The hit marker runs beside this: each hit shows it at full
 * opacity and starts a routine that waits, then hands over to a fade tween.
 */
#include "game/weapons/CrosshairControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiTweens.h"

namespace game {
namespace {

engine::Routine FadeHitMarker(engine::Handle<engine::CanvasGroup> marker) {
  co_await engine::WaitForSeconds(CrosshairControl::kHitHold);
  // Looked up after the wait, since the marker may be gone by then.
  if (engine::CanvasGroup* group = marker.Get())
    engine::TweenFade(*group, 0.0f, CrosshairControl::kHitFade);
}

}  // namespace

void CrosshairControl::OnRegistration() {
  FightLinks::Of(GetWorld()).crosshairs.Set(*this, *this);
}

void CrosshairControl::OnDestroy() {
  FightLinks::Of(GetWorld()).crosshairs.ClearIf(this);
}

void CrosshairControl::OnEnable() {
  if (engine::CanvasGroup* marker = hitCrosshairImg.Get()) marker->alpha = 0.0f;
}

void CrosshairControl::OnStart() {
  if (!currentCrosshair && !crosshairs.empty()) currentCrosshair = crosshairs.front();
}

void CrosshairControl::OnDisable() {
  StopAllRoutines();
}

void CrosshairControl::ChangeCrosshair(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= crosshairs.size()) return;
  Crosshair* next = crosshairs[static_cast<std::size_t>(index)].Get();
  if (!next) return;
  // Choosing the current widget again must not switch it off and on, which would replay its
  // opening animation.
  if (Crosshair* current = currentCrosshair.Get(); current && current != next)
    current->GetGameObject().SetActive(false);
  next->GetGameObject().SetActive(true);
  currentCrosshair = next;
}

void CrosshairControl::ToggleCrossHair(bool active) {
  if (Crosshair* current = currentCrosshair.Get()) current->GetGameObject().SetActive(active);
}

void CrosshairControl::OnShoot() {
  if (!GetGameObject().activeInHierarchy()) return;
  if (Crosshair* current = currentCrosshair.Get()) current->Shoot();
}

void CrosshairControl::GetHitCrosshair() {
  if (!IsActiveAndEnabled()) return;
  engine::CanvasGroup* marker = hitCrosshairImg.Get();
  if (!marker) return;
  StopRoutine(hitFade_);
  // The routine may already have ended and left its tween running, so both are stopped; otherwise
  // the old fade would pull the new marker down.
  GetWorld().Tweens().Kill(marker->GetGameObject());
  marker->alpha = 1.0f;
  hitFade_ = StartRoutine(FadeHitMarker(hitCrosshairImg));
}

}  // namespace game
