#pragma once
// The root of a widget tree, and how it scales with the screen.
//
// A screen-space canvas covers the screen: its rectangle is the screen size
// divided by its scale factor (in canvas units), and its Transform is placed
// so that world coordinates below it are screen pixels, origin bottom left.
// Canvases are drawn, and take touches, in order of sortingOrder (higher on
// top); between canvases of the same order the one enabled later is on top;
// inside a canvas later siblings are on top of earlier ones and children on
// top of their parent. A nested canvas with overrideSorting draws its subtree
// at its own sortingOrder.
//
// A world-space canvas (health bars above enemies) is an ordinary object in
// the 3D world: its rectangle is its sizeDelta and its Transform is left to
// its owner. World-space canvases are laid out and drawn but take no touches.
//
// ScreenSpaceCamera canvases are laid out and touched exactly like overlay
// ones; the renderer draws them through worldCamera at planeDistance.

#include <cstdint>
#include <string>

#include <glm/vec2.hpp>

#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class RenderMode : std::int32_t {
  ScreenSpaceOverlay = 0,
  ScreenSpaceCamera = 1,
  WorldSpace = 2,
};

class Canvas final : public UiBehaviour {
  ENGINE_COMPONENT(Canvas)

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;
  bool overrideSorting = false;  // nested canvases only
  std::string sortingLayerName = "Default";
  float planeDistance = 100.0f;
  // The object carrying the camera a ScreenSpaceCamera canvas renders through.
  Handle<GameObject> worldCamera;

  // No enabled canvas above it.
  bool isRootCanvas() const;
  bool isScreenSpace() const { return renderMode != RenderMode::WorldSpace; }
  // Screen pixels per canvas unit: the CanvasScaler's on this object, else 1.
  float scaleFactor() const;

  template <typename F>
  static void Describe(F& f) {
    f.Add("renderMode", &Canvas::renderMode);
    f.Add("sortingOrder", &Canvas::sortingOrder);
    f.Add("overrideSorting", &Canvas::overrideSorting);
    f.Add("sortingLayerName", &Canvas::sortingLayerName);
    f.Add("planeDistance", &Canvas::planeDistance);
    f.Add("worldCamera", &Canvas::worldCamera);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Attach(detail::UiSlots& slots, bool attach) override;

 private:
  friend class UiService;
  // Places a root screen-space canvas over the screen.
  void CoverScreen(glm::vec2 screenSize);
  int rank_ = 0;  // order of enabling, for canvases of the same sorting order
};

enum class CanvasScaleMode : std::int32_t {
  ConstantPixelSize = 0,    // scaleFactor as set
  ScaleWithScreenSize = 1,  // from the reference resolution
};

enum class ScreenMatchMode : std::int32_t {
  MatchWidthOrHeight = 0,  // blends the width and height ratios by matchWidthOrHeight
  Expand = 1,              // the smaller ratio: the whole reference area stays on screen
  Shrink = 2,              // the larger ratio: the reference area covers the screen
};

class CanvasScaler final : public UiBehaviour {
  ENGINE_COMPONENT(CanvasScaler)

  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  glm::vec2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height; between them the ratios blend
  // geometrically, so that 0.5 on a screen twice as wide and half as tall
  // as the reference gives 1.
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;  // ConstantPixelSize only
  float referencePixelsPerUnit = 100.0f;

  // Screen pixels per canvas unit on a screen of this size.
  float ScaleFor(glm::vec2 screenSize) const;

  template <typename F>
  static void Describe(F& f) {
    f.Add("uiScaleMode", &CanvasScaler::uiScaleMode);
    f.Add("referenceResolution", &CanvasScaler::referenceResolution);
    f.Add("screenMatchMode", &CanvasScaler::screenMatchMode);
    f.Add("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    f.Add("scaleFactor", &CanvasScaler::scaleFactor);
    f.Add("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
  }
};

}  // namespace engine
