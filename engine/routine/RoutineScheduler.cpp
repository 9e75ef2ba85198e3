/*
 * Runs coroutines across frames, each held in a slot of a table that handles refer to weakly.
 * Start gives a coroutine a slot and runs it to its first wait. The awaitables at the end write
 * what it waits for into its promise, and ResumeReady tests those waits in start order. Finishing
 * and stopping both end in Release, which frees the slot and destroys the frame. Resuming or
 * destroying a frame can call back in here, so no slot reference is used across either.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {
// Durations arrive as floats (0.1f is not 0.1), so comparisons of
// accumulated time allow a microsecond.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Slots are reused, so the number alone proves nothing: a handle to slot 3 at generation 7 stops
// matching when Release makes it 8, whatever runs there next.
bool RoutineHandle::IsRunning() const {
  auto table = table_.lock();
  if (!table || slot_ >= table->slots.size()) return false;
  const auto& s = table->slots[slot_];
  return s.live && s.generation == generation_;
}

RoutineScheduler::RoutineScheduler(World& world)
    : world_(&world), table_(std::make_shared<detail::RoutineTable>()) {
  table_->slots.reserve(256);
  order_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
  StopEverything();
}

double RoutineScheduler::GameNow() const {
  return world_->GetTime().time;
}
double RoutineScheduler::RealNow() const {
  return world_->GetTime().unscaledTime;
}

RoutineHandle RoutineScheduler::HandleOf(std::uint32_t index) const {
  return RoutineHandle(table_, index, table_->slots[index].generation);
}

std::uint32_t RoutineScheduler::Allocate(Component& owner, Routine::CoHandle handle) {
  std::uint32_t index;
  if (!freeSlots_.empty()) {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table_->slots.size());
    table_->slots.emplace_back();
  }
  // A reused slot keeps its last occupant's values, so they are set anew, except the generation,
  // which must carry on or old handles would match the new routine.
  auto& s = table_->slots[index];
  s.handle = handle;
  s.owner = &owner;
  s.object = &owner.GetGameObject();
  s.live = true;
  s.running = false;
  s.stopRequested = false;
  s.hasRun = false;
  s.waiterSlot = UINT32_MAX;
  s.lastRunFrame = world_->GetTime().frameCount;
  // Awaitables receive only the coroutine handle and find their scheduler and slot through the
  // promise, so both must be set before the first resume.
  handle.promise().scheduler = this;
  handle.promise().slot = index;
  owner.GetGameObject().routineCount_++;
  order_.push_back(index);
  ++liveCount_;
  return index;
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
  if (!routine.IsValid()) return {};
  if (!owner.GetGameObject().activeInHierarchy()) {
    Log::Warning("Routine not started: \"{}\" is inactive", owner.GetGameObject().GetName());
    return {};  // the routine's frame is freed with `routine`
  }
  const std::uint32_t index = Allocate(owner, routine.Release());
  // Taken before the run: a routine that finishes at once moves the slot from, say, generation 4
  // to 5, and a handle made afterwards would match whichever routine gets the slot next.
  RoutineHandle handle = HandleOf(index);
  RunSlot(index);
  return handle;
}

RoutineHandle RoutineScheduler::StartChild(std::uint32_t parentSlot, Routine child) {
  auto& parent = table_->slots[parentSlot];
  return Start(*parent.owner, std::move(child));
}

void RoutineScheduler::RunSlot(std::uint32_t index) {
  {
    auto& s = table_->slots[index];
    s.running = true;
    s.hasRun = true;
    s.lastRunFrame = world_->GetTime().frameCount;
    auto& wait = s.handle.promise().wait;
    wait.kind = WaitKind::None;
    wait.condition = nullptr;
    wait.other = {};
    wait.ownsOther = false;
  }
  // The slot table may grow while the routine runs: re-read it afterwards.
  Routine::CoHandle h = table_->slots[index].handle;
  h.resume();
  auto& s = table_->slots[index];
  s.running = false;
  if (!h.done() && !s.stopRequested) return;
  const bool finished = h.done() && !s.stopRequested;
  const std::uint32_t waiter = s.waiterSlot;
  const std::uint32_t waiterGeneration = s.waiterGeneration;
  Release(index);
  if (!finished || waiter == UINT32_MAX) return;
  // The routine waiting for this one carries on in the same step, as if the
  // two were one function.
  const auto& w = table_->slots[waiter];
  // The generation shows that the slot still holds the routine that waited. IsReady is met because
  // Release has already retired the awaited handle. The waiter of a stopped routine resumes
  // through ResumeReady instead.
  if (w.live && w.generation == waiterGeneration && !w.running && IsReady(w)) RunSlot(waiter);
}

void RoutineScheduler::SetWaiter(const RoutineHandle& awaited, std::uint32_t waiterSlot) {
  if (!IsRunning(awaited)) return;
  auto& s = table_->slots[awaited.slot_];
  // There is room for one waiter. A later one replaces an earlier, which still resumes through
  // ResumeReady once its wait is met.
  s.waiterSlot = waiterSlot;
  s.waiterGeneration = table_->slots[waiterSlot].generation;
}

bool RoutineScheduler::IsReady(const detail::RoutineSlot& s) const {
  const WaitState& w = s.handle.promise().wait;
  switch (w.kind) {
    case WaitKind::GameSeconds:
      // For example, 0.1f waited from time 2.0 ends near 2.1000000015, which a frame at 2.1 would
      // miss without the allowance.
      return world_->GetTime().time + kTimeEpsilon >= w.until;
    case WaitKind::RealSeconds:
      return world_->GetTime().unscaledTime + kTimeEpsilon >= w.until;
    // No frame number is stored: the lastRunFrame test in ResumeReady is what holds the routine
    // back until a later frame.
    case WaitKind::NextFrame:
    case WaitKind::None:
      return true;
    case WaitKind::Until:
      return !w.condition || w.condition();
    case WaitKind::Routine:
      return !w.other.IsRunning();
  }
  return true;
}

void RoutineScheduler::ResumeReady() {
  const std::uint64_t frame = world_->GetTime().frameCount;
  // Routines started during this pass sit at the end and have already run
  // this frame, so the bound may grow without them being resumed twice.
  for (size_t i = 0; i < order_.size(); ++i) {
    const std::uint32_t index = order_[i];
    if (index == UINT32_MAX) continue;
    const auto& s = table_->slots[index];
    // The frame test also prevents a second resume of a routine that a finishing child already
    // carried on in this frame.
    if (!s.live || s.running || s.lastRunFrame == frame) continue;
    if (!IsReady(s)) continue;
    RunSlot(index);
  }
  // Removed only after the loop, because erasing inside it would shift later entries under the
  // index and skip some.
  if (orderHasHoles_) {
    std::erase(order_, UINT32_MAX);
    orderHasHoles_ = false;
  }
}

void RoutineScheduler::Release(std::uint32_t index) {
  auto& s = table_->slots[index];
  if (!s.live) return;
  Routine::CoHandle h = s.handle;
  // Copied before the frame goes, because the wait lives in the promise inside it.
  RoutineHandle child;
  if (h.promise().wait.kind == WaitKind::Routine && h.promise().wait.ownsOther)
    child = h.promise().wait.other;
  s.live = false;
  s.generation++;
  s.handle = {};
  if (s.object) s.object->routineCount_--;
  s.owner = nullptr;
  s.object = nullptr;
  --liveCount_;
  for (auto& o : order_)
    if (o == index) {
      o = UINT32_MAX;
      orderHasHoles_ = true;
      break;
    }
  freeSlots_.push_back(index);
  // Destroying the frame runs the destructors of its locals, which may stop
  // other routines; every bookkeeping step above is already done.
  h.destroy();
  if (child.IsRunning()) Stop(child);
}

void RoutineScheduler::RequestStop(std::uint32_t index) {
  auto& s = table_->slots[index];
  if (!s.live) return;
  if (s.running) {
    // It is on the stack right now: it ends when it next waits.
    s.stopRequested = true;
    return;
  }
  Release(index);
}

void RoutineScheduler::Stop(const RoutineHandle& routine) {
  // Slot numbers have meaning only within one table, so a handle from another world is ignored
  // rather than stopping an unrelated routine here.
  if (!routine.IsRunning() || routine.table_.lock() != table_) return;
  RequestStop(routine.slot_);
}

void RoutineScheduler::StopAll(const Component& owner) {
  for (std::uint32_t i = 0; i < table_->slots.size(); ++i)
    if (table_->slots[i].live && table_->slots[i].owner == &owner) RequestStop(i);
}

void RoutineScheduler::StopObject(const GameObject& object) {
  if (object.routineCount_ == 0) return;
  for (std::uint32_t i = 0; i < table_->slots.size(); ++i)
    if (table_->slots[i].live && table_->slots[i].object == &object) RequestStop(i);
}

void RoutineScheduler::StopEverything() {
  for (std::uint32_t i = 0; i < table_->slots.size(); ++i) {
    auto& s = table_->slots[i];
    if (!s.live) continue;
    // Nothing can be on the stack when the world stops everything, but a
    // running routine that asks for it must still not lose its frame.
    if (s.running)
      s.stopRequested = true;
    else
      Release(i);
  }
}

bool RoutineScheduler::IsRunning(const RoutineHandle& routine) const {
  return routine.IsRunning() && routine.table_.lock() == table_;
}

// ---- awaitables ------------------------------------------------------------

void WaitForSeconds::await_suspend(Routine::CoHandle h) const noexcept {
  auto& p = h.promise();
  p.wait.kind = WaitKind::GameSeconds;
  p.wait.until = p.scheduler->GameNow() + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::CoHandle h) const noexcept {
  auto& p = h.promise();
  p.wait.kind = WaitKind::RealSeconds;
  p.wait.until = p.scheduler->RealNow() + seconds;
}

void NextFrame::await_suspend(Routine::CoHandle h) const noexcept {
  h.promise().wait.kind = WaitKind::NextFrame;
}

void WaitUntil::await_suspend(Routine::CoHandle h) noexcept {
  h.promise().wait.kind = WaitKind::Until;
  h.promise().wait.condition = std::move(condition);
}

void WaitForRoutine::await_suspend(Routine::CoHandle h) noexcept {
  h.promise().wait.kind = WaitKind::Routine;
  h.promise().wait.other = std::move(routine);
  // Not owned, so stopping this routine leaves the awaited one running, unlike a child.
  h.promise().wait.ownsOther = false;
  h.promise().scheduler->SetWaiter(h.promise().wait.other, h.promise().slot);
}

bool Routine::ChildAwaiter::await_suspend(CoHandle parent) noexcept {
  auto& p = parent.promise();
  // The child runs to its first wait inside this call, before the parent is registered as its
  // waiter. If it finishes here, or is refused because the object is inactive, returning false
  // lets the parent go on without suspending.
  RoutineHandle started = p.scheduler->StartChild(p.slot, std::move(child));
  if (!started.IsRunning()) return false;  // finished at once: carry on
  p.wait.kind = WaitKind::Routine;
  p.wait.other = std::move(started);
  p.wait.ownsOther = true;
  p.scheduler->SetWaiter(p.wait.other, p.slot);
  return true;
}

}  // namespace engine
