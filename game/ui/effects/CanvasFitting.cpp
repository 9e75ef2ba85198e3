/*
 * Four independent components that fit panels, canvases and images to the device. SafeArea and
 * AutoScaleCanvas work out their values in static functions of the screen size and apply them
 * once, in OnStart, so a later change of size is not followed. CanvasCameraAssign and AutoFitImage
 * apply theirs again at each enable.
 */
#include "game/ui/effects/CanvasFitting.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace game {

SafeArea::Anchors SafeArea::AnchorsOf(const engine::Rect& safeArea, glm::vec2 screenSize) {
  return {safeArea.min() / screenSize, safeArea.max() / screenSize};
}

SafeArea::Anchors SafeArea::AnchorsFor(const engine::Rect& safeArea, glm::vec2 screenSize) {
  Anchors anchors = AnchorsOf(safeArea, screenSize);
  // Exact comparison works here because zero over the size is exactly 0 and the size over itself
  // is exactly 1.
  const bool wholeScreen = anchors.min == glm::vec2(0.0f) && anchors.max == glm::vec2(1.0f);
  const float width = screenSize.x;
  const float height = screenSize.y;
  // A real safe area is kept as it is, and so is any screen at 9:16 or wider; only tall screens
  // without a notch go on to the margin.
  if (!wholeScreen || width / height >= kLayoutWidth / kLayoutHeight) return anchors;
  // The height beyond a 9:16 layout of this width.
  const float extra = width / kLayoutWidth * (kLayoutWidth / width * height - kLayoutHeight);
  // On 1080 x 2400 the extra height is 480, so each end gives up 120 and the anchors run from 0.05
  // to 0.95 vertically.
  const engine::Rect margined{0.0f, extra * kMarginShare, width,
                              height - extra * kMarginShare * 2.0f};
  return AnchorsOf(margined, screenSize);
}

void SafeArea::OnStart() {
  engine::RectTransform* rect = engine::RectTransform::Of(GetGameObject());
  if (!rect) return;
  const engine::UiService& ui = GetWorld().Service<engine::UiService>();
  const Anchors anchors = AnchorsFor(ui.safeArea(), ui.screenSize());
  rect->SetAnchors(anchors.min, anchors.max);
}

float AutoScaleCanvas::MatchFor(glm::vec2 screenSize) {
  // 1536 x 2048 is 0.75 and matches the height; 1080 x 2400 is 0.45 and matches the width, as does
  // exactly 9:16.
  return screenSize.x / screenSize.y > kPortraitAspect ? 1.0f : 0.0f;
}

void AutoScaleCanvas::OnStart() {
  engine::CanvasScaler* scaler = canvasScaler.Get();
  if (!scaler) scaler = GetGameObject().GetComponent<engine::CanvasScaler>();
  if (!scaler) {
    engine::Log::Error("AutoScaleCanvas: the canvas has no CanvasScaler");
    return;
  }
  canvasScaler = scaler;
  scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080.0f, 1920.0f};
  scaler->screenMatchMode = engine::ScreenMatchMode::MatchWidthOrHeight;
  scaler->matchWidthOrHeight = MatchFor(GetWorld().Service<engine::UiService>().screenSize());
}

void CanvasCameraAssign::OnEnable() {
  engine::Canvas* canvas = GetGameObject().GetComponent<engine::Canvas>();
  if (!canvas) return;
  engine::Camera* camera = cameraForcus.Get();
  // The main camera is not stored in cameraForcus, so each enable looks it up afresh.
  if (!camera) camera = engine::Camera::Main(GetWorld());
  canvas->renderMode = engine::RenderMode::ScreenSpaceCamera;
  canvas->worldCamera = camera ? &camera->GetGameObject() : nullptr;
  canvas->planeDistance = planeDistance;
  if (shouldOverrideSorting) {
    canvas->sortingLayerName = sortingLayerName;
    canvas->sortingOrder = sortingOrder;
  }
}

void AutoFitImage::OnEnable() {
  if (engine::RectTransform* rect = engine::RectTransform::Of(GetGameObject()))
    rect->SetAnchoredPosition({0.5f, 0.0f});
}

}  // namespace game
