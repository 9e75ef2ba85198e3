/*
 * Turns the touches of each frame into pointer events on the interface. Process brings the layout
 * up to date, raycasts each touch, and passes the hit through press, hover, drag and release. What
 * a touch pressed, hovers and drags is kept in its pointer slot between frames, and the release
 * uses it to decide on a click and to end what was begun. Touches that disappear, or are down when
 * the system is disabled, end as canceled.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiService.h"

namespace engine {

namespace {

// The nearest object that is an ancestor of both, or one of the two itself; null if either is null
// or they share no root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = x->GetParent())
    for (GameObject* y = b; y; y = y->GetParent())
      if (x == y) return x;
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(World& world) : world_(&world) {
  // The input model first, so that its frame work runs before this one's.
  input_ = &world.Service<Input>();
  ui_ = &world.Service<UiService>();
  pointers_.resize(10);
  for (auto& p : pointers_) p.data.hovered.reserve(16);
  // The hook captures `this`, so the destructor has to remove it.
  hook_ = world.AddHook(FramePhase::Input, [this] { Process(); });
}

EventSystem::~EventSystem() {
  world_->RemoveHook(hook_);
}

void EventSystem::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  // Ends touches in progress now, since Process does nothing while disabled and their handlers
  // would never hear of a release.
  if (!enabled)
    for (auto& p : pointers_)
      if (p.active) Lift(p);
}

// Finds the active pointer with this id, or else resets the first free slot for it, adding a slot
// when all are taken.
EventSystem::Pointer& EventSystem::Acquire(int id) {
  for (auto& p : pointers_)
    if (p.active && p.data.pointerId == id) return p;
  Pointer* slot = nullptr;
  for (auto& p : pointers_)
    if (!p.active) {
      slot = &p;
      break;
    }
  if (!slot) {
    pointers_.emplace_back();
    slot = &pointers_.back();
    slot->data.hovered.reserve(16);
  }
  // A fresh pointer keeps its slot's buffers.
  auto hovered = std::move(slot->data.hovered);
  hovered.clear();
  slot->data = PointerEventData{};
  slot->data.hovered = std::move(hovered);
  slot->data.pointerId = id;
  slot->active = true;
  return *slot;
}

const PointerEventData* EventSystem::FindPointer(int pointerId) const {
  for (const auto& p : pointers_)
    if (p.active && p.data.pointerId == pointerId) return &p.data;
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  const PointerEventData* data = FindPointer(pointerId);
  return data && data->pointerCurrentRaycast.isValid();
}

void EventSystem::Process() {
  if (!enabled_) return;
  // The raycasts below must hit widgets where this frame's layout puts them.
  ui_->UpdateLayoutIfStale();
  // Marks that are still false after the loop show which active pointers had no touch this frame.
  for (auto& p : pointers_) p.seen = false;
  for (const Touch& touch : input_->touches()) {
    const bool pressed = touch.phase == TouchPhase::Began;
    const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
    const bool canceled = touch.phase == TouchPhase::Canceled;
    // This touch has no pointer left to release, for instance because it was lifted when the
    // system was disabled.
    if (!pressed && !FindPointer(touch.fingerId) && released) continue;
    Pointer& pointer = Acquire(touch.fingerId);
    pointer.seen = true;
    PointerEventData& data = pointer.data;
    data.position = touch.position;
    data.delta = pressed ? glm::vec2(0.0f) : touch.deltaPosition;
    // One raycast serves the press, move, drag and release of this touch.
    ui_->Raycast(touch.position, &data.pointerCurrentRaycast);

    if (pressed) ProcessPress(data, true, false, false);
    if (!released) {
      ProcessMove(data);
      ProcessDrag(data);
    } else {
      // The touch may have moved before it lifted: the drag follows it to
      // where it lifted.
      if (!canceled) {
        ProcessMove(data);
        ProcessDrag(data);
      }
      ProcessPress(data, false, true, canceled);
      pointer.active = false;
    }
  }
  // Touches that vanished without ending.
  for (auto& p : pointers_)
    if (p.active && !p.seen) Lift(p);
}

// Released as canceled: the pressed object gets its up, a running drag its end and the hovered
// objects their exit, but nothing is clicked.
void EventSystem::Lift(Pointer& pointer) {
  ProcessPress(pointer.data, false, true, true);
  pointer.active = false;
}

void EventSystem::ProcessPress(PointerEventData& data, bool pressed, bool released, bool canceled) {
  GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
  if (pressed) {
    data.eligibleForClick = true;
    data.delta = glm::vec2(0.0f);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    // Enter comes before down, so a handler is hovered by the time it is pressed.
    if (data.pointerEnter.Get() != over) HandleExitAndEnter(data, over);

    GameObject* newPressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    GameObject* newClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // An object that only handles clicks still counts as pressed, which lets ProcessDrag take the
    // press away from it.
    if (!newPressed) newPressed = newClick;
    const double now = world_->GetTime().unscaledTime;
    if (newPressed && newPressed == data.lastPress.Get() && now - data.clickTime < 0.3)
      ++data.clickCount;
    else
      data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = newPressed;
    data.lastPress = newPressed;
    data.pointerClick = newClick;
    data.rawPointerPress = over;
    // Only a candidate, often an ancestor such as a scroll view around a button; ProcessDrag
    // decides whether the drag begins.
    data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = data.pointerDrag.Get())
      ExecuteEvents::Execute<IInitializePotentialDragHandler>(
          drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
  }
  if (released) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    // A click needs the same handler under the release as under the press. Sliding between two
    // children of one button still clicks; sliding off it does not.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (!canceled && data.eligibleForClick && clickHandler &&
        data.pointerClick.Get() == clickHandler)
      ExecuteEvents::Execute<IPointerClickHandler>(
          clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerClick = nullptr;
    // OnEndDrag is sent only if OnBeginDrag was.
    if (GameObject* drag = data.pointerDrag.Get(); drag && data.dragging)
      ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = nullptr;
    ExitAll(data);
  }
}

void EventSystem::ProcessMove(PointerEventData& data) {
  HandleExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
}

void EventSystem::ProcessDrag(PointerEventData& data) {
  GameObject* drag = data.pointerDrag.Get();
  if (!data.IsPointerMoving() || !drag) return;
  if (!data.dragging) {
    // Measured from the press, so slow movement adds up over frames. Squares are compared: with a
    // threshold of 10, a move of (6, 8) gives 100 and starts the drag.
    const glm::vec2 moved = data.position - data.pressPosition;
    const bool far = glm::dot(moved, moved) >= pixelDragThreshold * pixelDragThreshold;
    if (!data.useDragThreshold || far) {
      ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      data.dragging = true;
    }
  }
  if (!data.dragging) return;
  // Once something else drags, the pressed object lets go (and will not click).
  if (data.pointerPress.Get() != drag) {
    ExecuteEvents::Execute<IPointerUpHandler>(data.pointerPress.Get(),
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    // Cleared so that later frames of the drag do not send it another up.
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::ExitAll(PointerEventData& data) {
  // The size is read again at each step, so the loop holds if a handler changes the list.
  for (size_t i = 0; i < data.hovered.size(); ++i)
    ExecuteEvents::Execute<IPointerExitHandler>(
        data.hovered[i].Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  data.hovered.clear();
  data.pointerEnter = nullptr;
}

// Moves the hover along the tree, leaving shared ancestors alone: going from one child of a panel
// to its sibling exits the first and enters the second, and the panel hears nothing.
void EventSystem::HandleExitAndEnter(PointerEventData& data, GameObject* newEnter) {
  GameObject* old = data.pointerEnter.Get();
  // `old` is also null when the hovered object was destroyed; its ancestors may still be listed,
  // so everything is exited.
  if (!newEnter || !old) {
    ExitAll(data);
    if (!newEnter) return;
  } else if (old == newEnter) {
    return;
  }
  // ExitAll has cleared pointerEnter if it ran, so `common` is then null and every ancestor of
  // `newEnter` is entered.
  old = data.pointerEnter.Get();
  GameObject* common = CommonRoot(old, newEnter);
  for (GameObject* t = old; t && t != common; t = t->GetParent()) {
    ExecuteEvents::Execute<IPointerExitHandler>(
        t, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    std::erase_if(data.hovered, [t](const Handle<GameObject>& h) { return h.Get() == t; });
  }
  data.pointerEnter = newEnter;
  for (GameObject* t = newEnter; t && t != common; t = t->GetParent()) {
    ExecuteEvents::Execute<IPointerEnterHandler>(
        t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    data.hovered.push_back(t);
  }
}

}  // namespace engine
