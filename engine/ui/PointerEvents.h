#pragma once
// Pointer events: what the event system tells the components under a touch.
//
// A component takes an event by deriving from its handler interface; every
// enabled component of the receiving object that implements it is called.
// Which object receives:
//   enter / exit      each object from the one under the touch up to (not
//                     including) the nearest ancestor shared with the last
//                     one, as the touch moves over them while pressed, and
//                     all of them when it lifts
//   down              the nearest object, from the one under the touch up,
//                     that handles it
//   up                the object that received down (or that would click)
//   click             the nearest click handler above the object under the
//                     touch, when it is also the one that was under the
//                     press and the touch did not turn into a drag of
//                     something else
//   drag events       the nearest drag handler above the pressed object,
//                     once the touch has moved pixelDragThreshold pixels

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Graphic;

struct RaycastResult {
  Handle<GameObject> gameObject;
  Handle<Graphic> graphic;
  glm::vec2 screenPosition{0.0f};
  int sortingOrder = 0;
  int depth = 0;  // draw order across the canvases: higher is on top
  bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  int pointerId = 0;
  glm::vec2 position{0.0f};  // screen pixels, origin bottom left
  glm::vec2 delta{0.0f};     // since the last frame
  glm::vec2 pressPosition{0.0f};
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Handle<GameObject> pointerEnter;
  Handle<GameObject> pointerPress;
  Handle<GameObject> rawPointerPress;
  Handle<GameObject> pointerDrag;
  Handle<GameObject> pointerClick;
  Handle<GameObject> lastPress;  // for counting quick repeated presses
  bool eligibleForClick = false;
  bool dragging = false;
  // A handler of InitializePotentialDrag may clear it to drag at once.
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0.0;
  // The objects the pointer is over, innermost first.
  std::vector<Handle<GameObject>> hovered;

  bool IsPointerMoving() const { return delta.x != 0.0f || delta.y != 0.0f; }
};

class IPointerEnterHandler {
 public:
  virtual ~IPointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler {
 public:
  virtual ~IPointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler {
 public:
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

struct ExecuteEvents {
  // Calls `f(handler)` on every enabled component of `object` that is an H.
  // Returns whether there was one.
  template <typename H, typename F>
  static bool Execute(GameObject* object, F&& f) {
    if (!object || !object->activeInHierarchy()) return false;
    bool handled = false;
    for (int i = 0; i < object->ComponentCount(); ++i) {
      Component* c = object->GetComponentAt(i);
      if (!c->IsActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<H*>(c)) {
        f(*h);
        handled = true;
      }
    }
    return handled;
  }

  template <typename H>
  static bool CanHandle(const GameObject* object) {
    if (!object || !object->activeInHierarchy()) return false;
    for (int i = 0; i < object->ComponentCount(); ++i) {
      Component* c = object->GetComponentAt(i);
      if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c)) return true;
    }
    return false;
  }

  // The nearest object from `object` up that has an enabled H.
  template <typename H>
  static GameObject* GetEventHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->GetParent())
      if (CanHandle<H>(o)) return o;
    return nullptr;
  }

  // Execute on the nearest object from `object` up that handles H; returns it.
  template <typename H, typename F>
  static GameObject* ExecuteHierarchy(GameObject* object, F&& f) {
    GameObject* target = GetEventHandler<H>(object);
    if (target) Execute<H>(target, f);
    return target;
  }
};

}  // namespace engine
