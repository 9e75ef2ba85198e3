/*
 * Small per-frame helpers for the menus. The pinch zoom keeps a target size apart from the shown
 * size: fingers move the target, and the lens eases towards it, both during the pinch and for a
 * while after. The slider labels are rewritten from their sliders on every update.
 */
#include "game/cameras/MenuCameras.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace game {
namespace {

// Fingers down this frame (a lifted one still shows in the frame it ends).
int FingersDown(const engine::Input& input) {
  int n = 0;
  for (const engine::Touch& t : input.touches())
    if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Canceled) ++n;
  return n;
}

void ShowValue(const engine::Handle<engine::Scrollbar>& slider,
               const engine::Handle<engine::Text>& label) {
  const engine::Scrollbar* s = slider.Get();
  engine::Text* t = label.Get();
  if (s && t) t->SetText(fmt::format("{:.2f}", s->value()));
}

}  // namespace

void MainMenuCameraController::SetActiveCamera(bool isActive) {
  if (engine::Camera* camera = mainCamera.Get()) camera->SetEnabled(isActive);
}

void VirtualCameraPinchScale::OnCreate() {
  if (!virtualCamera) virtualCamera = GetGameObject().GetComponent<engine::VirtualCamera>();
  // Read once, before a pinch can change it, because the zoom bounds are multiples of it.
  if (const engine::VirtualCamera* camera = virtualCamera.Get())
    originCameraSize = camera->lens.orthographicSize;
}

void VirtualCameraPinchScale::Update() {
  engine::VirtualCamera* camera = virtualCamera.Get();
  if (!camera) return;
  const engine::Input& input = GetWorld().Service<engine::Input>();
  const float now = static_cast<float>(GetWorld().GetTime().time);
  const int fingers = FingersDown(input);
  float& size = camera->lens.orthographicSize;
  const engine::Pinch pinch = input.GetPinch();
  if (fingers == 2 && pinch.active && pinch.scale != 1.0f) {
    // With an original size of 10 the target stays within 5 and 17.5. From 10, a scale of 1.2 at
    // sensitivity 1 sets it to 12, and the lens moves a quarter of the way, to 10.5.
    targetCameraSize = std::clamp(targetCameraSize * std::pow(pinch.scale, sensitivity),
                                  0.5f * originCameraSize, 1.75f * originCameraSize);
    size += (targetCameraSize - size) * 0.25f;
    timeStamp = now;
  } else if (lastFingerCount == 2 && fingers < 2) {
    // Let go beyond the resting bounds: settle back inside them.
    targetCameraSize =
        std::clamp(targetCameraSize, 0.6f * originCameraSize, 1.4f * originCameraSize);
    timeStamp = now;
  }
  // The share grows with the time since the last pinch or release; once it reaches 1, after
  // 1/damping seconds, the easing stops.
  if (const float share = (now - timeStamp) * damping; share < 1.0f)
    size += (targetCameraSize - size) * std::max(share, 0.0f);
  lastFingerCount = fingers;
}

void SenCam::Update() {
  ShowValue(horizontalSlider, horizontalTxt);
  ShowValue(verticalSlider, verticalTxt);
}

}  // namespace game
