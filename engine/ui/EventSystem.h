#pragma once
// Routes the input model's touches to the interface, once per frame in the
// input phase, right after the input model has taken in the frame's reports,
// against up-to-date rectangles (UiService::UpdateLayoutIfStale); see
// PointerEvents.h for who receives what.
//
// Each touch is its own pointer. Enter and exit are touch events: an object
// is entered when a touch goes down or slides onto it, and exited when the
// touch slides off or lifts. A cancelled touch lifts without a click.
// A canvas makes the world's event system on first use.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Input;
class UiService;

class EventSystem final : public WorldService {
 public:
  explicit EventSystem(World& world);
  ~EventSystem() override;

  // While false no touch reaches the interface (touches that are down lift,
  // without clicks, when it is turned off).
  void SetEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  // How far (screen pixels) a touch moves before it drags.
  float pixelDragThreshold = 10.0f;

  // Whether the touch is over a graphic that takes touches, as of this frame.
  bool IsPointerOverGameObject(int pointerId = 0) const;
  // The state of a touch that is down, or nullptr.
  const PointerEventData* FindPointer(int pointerId) const;

  // The input phase's work; runs once per frame from the world's hook.
  void Process();

 private:
  struct Pointer {
    bool active = false;
    bool seen = false;
    PointerEventData data;
  };
  Pointer& Acquire(int id);
  void ProcessPress(PointerEventData& data, bool pressed, bool released, bool canceled);
  void ProcessMove(PointerEventData& data);
  void ProcessDrag(PointerEventData& data);
  void HandleExitAndEnter(PointerEventData& data, GameObject* newEnter);
  void ExitAll(PointerEventData& data);
  void Lift(Pointer& pointer);

  World* world_;
  Input* input_;
  UiService* ui_;
  int hook_ = 0;
  bool enabled_ = true;
  std::vector<Pointer> pointers_;
};

}  // namespace engine
