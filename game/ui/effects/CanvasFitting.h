#pragma once
// Fitting the interface to the screen: panels kept clear of notches (and of
// the far edges of very tall screens), canvases scaled to the screen's
// shape, canvases drawn through a camera, and images pinned to the bottom.

#include <string>

#include <glm/vec2.hpp>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"

namespace game {

// On a full-screen panel: at its first run its anchors become the device's
// safe area. A screen without a notch that is taller than 9:16 gets a
// margin instead: a quarter of the height beyond a 9:16 layout at the
// bottom and another at the top.
class SafeArea : public engine::Component {
  ENGINE_COMPONENT(SafeArea)

  static constexpr float kLayoutWidth = 1080.0f;
  static constexpr float kLayoutHeight = 1920.0f;
  static constexpr float kMarginShare = 0.25f;  // of the extra height, at each end

  struct Anchors {
    glm::vec2 min{0.0f};
    glm::vec2 max{1.0f};
  };
  // The safe area (pixels) as anchors on a screen of `screenSize`.
  static Anchors AnchorsOf(const engine::Rect& safeArea, glm::vec2 screenSize);
  // The anchors a panel takes, margin included.
  static Anchors AnchorsFor(const engine::Rect& safeArea, glm::vec2 screenSize);

 protected:
  void OnStart() override;
};

// On a canvas: at its first run its scaler scales with the screen against a
// 1080 x 1920 layout, matching the height on screens wider than 9:16 and the
// width otherwise.
class AutoScaleCanvas : public engine::Component {
  ENGINE_COMPONENT(AutoScaleCanvas)

  static constexpr float kPortraitAspect = 1080.0f / 1920.0f;

  // This object's own scaler when not set.
  engine::Handle<engine::CanvasScaler> canvasScaler;

  template <typename F>
  static void Describe(F& f) {
    f.Add("canvasScaler", &AutoScaleCanvas::canvasScaler);
  }

  // 1 (the height) above 9:16, else 0 (the width).
  static float MatchFor(glm::vec2 screenSize);

 protected:
  void OnStart() override;
};

// On a canvas: each time it is enabled the canvas is drawn through a camera
// (the main one unless set) at planeDistance, and, when asked, takes its own
// sorting layer and order.
class CanvasCameraAssign : public engine::Component {
  ENGINE_COMPONENT(CanvasCameraAssign)

  engine::Handle<engine::Camera> cameraForcus;
  float planeDistance = 5.0f;
  bool shouldOverrideSorting = false;
  std::string sortingLayerName = "Default";
  int sortingOrder = 1;

  template <typename F>
  static void Describe(F& f) {
    f.Add("cameraForcus", &CanvasCameraAssign::cameraForcus);
    f.Add("planeDistance", &CanvasCameraAssign::planeDistance);
    f.Add("shouldOverrideSorting", &CanvasCameraAssign::shouldOverrideSorting);
    f.Add("sortingLayerName", &CanvasCameraAssign::sortingLayerName);
    f.Add("sortingOrder", &CanvasCameraAssign::sortingOrder);
  }

 protected:
  void OnEnable() override;
};

// Each time it is enabled its rectangle's anchored position becomes
// (0.5, 0).
class AutoFitImage : public engine::Component {
  ENGINE_COMPONENT(AutoFitImage)

 protected:
  void OnEnable() override;
};

}  // namespace game
