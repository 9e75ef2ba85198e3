#pragma once
// The base of every interface component except the rectangle itself.
//
// Each one needs a RectTransform on its object (one is added when the
// component is created without one) and, while enabled, announces itself to
// that rectangle, so that the layout pass finds an element's image, layout
// group or opacity group without searching the object's components.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Canvas;
class CanvasGroup;
class ContentSizeFitter;
class Graphic;
class LayoutElement;
class LayoutGroup;
class RectMask2D;
class RectTransform;
class UiService;

namespace detail {

// The enabled interface components of one object.
struct UiSlots {
  Graphic* graphic = nullptr;
  LayoutGroup* layoutGroup = nullptr;
  ContentSizeFitter* fitter = nullptr;
  LayoutElement* layoutElement = nullptr;
  CanvasGroup* canvasGroup = nullptr;
  RectMask2D* mask = nullptr;
  Canvas* canvas = nullptr;
};

template <typename T>
void SetSlot(T*& slot, T* self, bool attach) {
  if (attach)
    slot = self;
  else if (slot == self)
    slot = nullptr;
}

}  // namespace detail

class UiBehaviour : public Component {
 public:
  // The rectangle on this object.
  RectTransform* rectTransform() const;

 protected:
  UiBehaviour() = default;
  // A copy finds its own rectangle.
  UiBehaviour(const UiBehaviour& other) : Component(other) {}

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

  // Puts this component into (or takes it out of) its object's slots.
  virtual void Attach(detail::UiSlots& /*slots*/, bool /*attach*/) {}

  UiService& Ui() const;

 private:
  friend class RectTransform;
  mutable Handle<RectTransform> rect_;
};

}  // namespace engine
