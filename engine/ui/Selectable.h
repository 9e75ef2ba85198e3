#pragma once
// The base of widgets a player presses: an interactable flag, the state the
// widget shows (normal, highlighted under a touch, pressed, disabled) and
// the tint of that state for its target graphic.
//
// A selectable is interactable when its own flag is set and every opacity
// group above it (up to one that ignores its parents) is interactable. A
// non-interactable selectable still takes touches: it only does nothing
// with them.

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiBehaviour.h"

namespace engine {

enum class SelectionState : std::int32_t {
  Normal = 0,
  Highlighted = 1,
  Pressed = 2,
  Disabled = 4,
};

enum class SelectableTransition : std::int32_t {
  None = 0,
  ColorTint = 1,
};

struct ColorBlock {
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1.0f;
  float fadeDuration = 0.1f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("normalColor", &ColorBlock::normalColor);
    f.Add("highlightedColor", &ColorBlock::highlightedColor);
    f.Add("pressedColor", &ColorBlock::pressedColor);
    f.Add("disabledColor", &ColorBlock::disabledColor);
    f.Add("colorMultiplier", &ColorBlock::colorMultiplier);
    f.Add("fadeDuration", &ColorBlock::fadeDuration);
  }
};

class Selectable : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  ColorBlock colors;
  // The graphic the tint applies to: this object's own when not set.
  Handle<Graphic> targetGraphic;

  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  // The tint of the current state (white without a colour-tint transition).
  glm::vec4 CurrentTint() const;
  Graphic* GetTargetGraphic() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  template <typename F>
  static void Describe(F& f) {
    f.Add("interactable", &Selectable::interactable);
    f.Add("transition", &Selectable::transition);
    f.Add("colors", &Selectable::colors);
    f.Add("targetGraphic", &Selectable::targetGraphic);
  }

 protected:
  Selectable() = default;
  // A copy starts untouched.
  Selectable(const Selectable& other);
  void OnDisable() override;

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
};

}  // namespace engine
