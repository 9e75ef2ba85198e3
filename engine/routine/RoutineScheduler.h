#pragma once
// Owns every running routine of a world and resumes them in the frame's
// routine step.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"

namespace engine {

class Component;
class GameObject;
class World;

namespace detail {
struct RoutineSlot {
  Routine::CoHandle handle;
  std::uint32_t generation = 1;
  Component* owner = nullptr;
  GameObject* object = nullptr;
  std::uint64_t lastRunFrame = 0;
  bool live = false;
  bool running = false;
  bool stopRequested = false;
  bool hasRun = false;
  // A routine waiting for this one to finish; it resumes at once when it does.
  std::uint32_t waiterSlot = UINT32_MAX;
  std::uint32_t waiterGeneration = 0;
};
struct RoutineTable {
  std::vector<RoutineSlot> slots;
};
}  // namespace detail

class RoutineScheduler {
 public:
  explicit RoutineScheduler(World& world);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait. An owner whose object is
  // inactive cannot start routines: the routine is dropped with a warning.
  RoutineHandle Start(Component& owner, Routine routine);
  void Stop(const RoutineHandle& routine);
  void StopAll(const Component& owner);
  // Stops the routines of this object (not of its children).
  void StopObject(const GameObject& object);
  // Stops and frees everything (the world's teardown).
  void StopEverything();

  // The frame's routine step.
  void ResumeReady();

  int RunningCount() const { return liveCount_; }
  bool IsRunning(const RoutineHandle& routine) const;

  // For the awaitables.
  double GameNow() const;
  double RealNow() const;
  RoutineHandle StartChild(std::uint32_t parentSlot, Routine child);
  void SetWaiter(const RoutineHandle& awaited, std::uint32_t waiterSlot);

 private:
  bool IsReady(const detail::RoutineSlot& slot) const;
  void RunSlot(std::uint32_t index);
  void Release(std::uint32_t index);
  void RequestStop(std::uint32_t index);
  std::uint32_t Allocate(Component& owner, Routine::CoHandle handle);
  RoutineHandle HandleOf(std::uint32_t index) const;

  World* world_;
  std::shared_ptr<detail::RoutineTable> table_;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> order_;  // live slots in the order they started
  bool orderHasHoles_ = false;
  int liveCount_ = 0;
};

}  // namespace engine
