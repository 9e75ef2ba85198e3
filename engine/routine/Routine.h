#pragma once
// Routines: functions that run across frames, written as C++20 coroutines.
//
//   Routine Blink(Lamp& lamp) {
//     for (;;) {
//       lamp.Toggle();
//       co_await WaitForSeconds(0.5f);
//     }
//   }
//   component.StartRoutine(Blink(lamp));
//
// A routine runs at once up to its first wait, then resumes in the routine
// step of later frames (after the updates). Timing is frame-granular: a wait
// begun during frame N resumes in the first later frame whose game time (or
// real time, for real-time waits) has advanced by at least the duration since
// frame N; with a fixed virtual step this is exact (0.5 s at 60 frames per
// second resumes 30 frames later). Waits in game time stand still while the
// time scale is 0.
//
// A routine belongs to the object of the component that started it and ends
// when that object is deactivated or destroyed. Write routines as free
// functions or member functions taking what they need by value: a coroutine
// lambda's captures die with the lambda object, not with the routine.

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/routine/RoutineFrames.h"

namespace engine {

class RoutineScheduler;

namespace detail {
struct RoutineTable;
}

// Refers to a started routine; reads as not running once it has finished or
// been stopped, and after its world is gone.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  friend bool operator==(const RoutineHandle& a, const RoutineHandle& b) {
    return a.table_.lock() == b.table_.lock() && a.slot_ == b.slot_ &&
           a.generation_ == b.generation_;
  }

 private:
  friend class RoutineScheduler;
  RoutineHandle(std::weak_ptr<detail::RoutineTable> table, std::uint32_t slot,
                std::uint32_t generation)
      : table_(std::move(table)), slot_(slot), generation_(generation) {}
  std::weak_ptr<detail::RoutineTable> table_;
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

enum class WaitKind : std::uint8_t { None, GameSeconds, RealSeconds, NextFrame, Until, Routine };

struct WaitState {
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  std::function<bool()> condition;
  RoutineHandle other;
  bool ownsOther = false;  // the awaited routine was started by this wait
};

class [[nodiscard]] Routine {
 public:
  struct promise_type {
    Routine get_return_object() noexcept {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { std::terminate(); }
    static void* operator new(std::size_t size) { return routine_detail::AllocateFrame(size); }
    static void operator delete(void* frame) noexcept { routine_detail::FreeFrame(frame); }

    WaitState wait;
    RoutineScheduler* scheduler = nullptr;
    std::uint32_t slot = 0;
  };
  using CoHandle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  // A routine that was never started frees its frame here.
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  bool IsValid() const { return static_cast<bool>(handle_); }
  CoHandle Release() { return std::exchange(handle_, {}); }

  // `co_await Child()` starts the child on the same owner and waits until it
  // has finished. Stopping the parent stops the child.
  struct ChildAwaiter;
  ChildAwaiter operator co_await() && noexcept;

 private:
  explicit Routine(CoHandle handle) : handle_(handle) {}
  CoHandle handle_;
};

struct Routine::ChildAwaiter {
  Routine child;
  bool await_ready() const noexcept { return !child.IsValid(); }
  bool await_suspend(CoHandle parent) noexcept;
  void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && noexcept {
  return ChildAwaiter{std::move(*this)};
}

// Waits in game time.
struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits in real time, whatever the time scale.
struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the routine step of the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) const noexcept;
  void await_resume() const noexcept {}
};

// Checks the condition in every routine step from the next frame on and
// resumes in the first one where it holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::CoHandle h) noexcept;
  void await_resume() const noexcept {}
};

// Waits until another started routine has finished or been stopped.
struct WaitForRoutine {
  explicit WaitForRoutine(RoutineHandle r) : routine(std::move(r)) {}
  RoutineHandle routine;
  bool await_ready() const noexcept { return !routine.IsRunning(); }
  void await_suspend(Routine::CoHandle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
