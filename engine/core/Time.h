#pragma once
// Frame time and the clocks that drive it.
//
// Game time is real time times the time scale. The window reads the real
// clock; headless runs and tests use a virtual clock that advances a fixed
// step per frame, so a run is exact and as fast as the machine allows.

#include <chrono>
#include <cstdint>

namespace engine {

struct Time {
  double time = 0.0;          // game seconds since the world started
  double unscaledTime = 0.0;  // real seconds since the world started
  double fixedTime = 0.0;     // game time of the last fixed step
  float deltaTime = 0.0f;     // this frame's game delta (the fixed step inside fixed updates)
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a frame never advances game time by more
  std::uint64_t frameCount = 0;  // frames completed; the current frame's number while it runs
  bool inFixedStep = false;
};

class Clock {
 public:
  virtual ~Clock() = default;
  // Called once at the start of every frame, before Seconds() is read.
  virtual void BeginFrame() {}
  virtual double Seconds() const = 0;
};

class RealClock final : public Clock {
 public:
  double Seconds() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
};

// Advances `step` seconds at the start of every frame. Tests may change the
// step between frames (uneven frames) or add a one-off jump.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}
  void BeginFrame() override {
    now_ += step_ + pending_;
    pending_ = 0.0;
  }
  double Seconds() const override { return now_; }
  void SetStep(double step) { step_ = step; }
  double Step() const { return step_; }
  // Adds to the next frame's advance only.
  void AddToNextFrame(double seconds) { pending_ += seconds; }

 private:
  double step_;
  double now_ = 0.0;
  double pending_ = 0.0;
};

}  // namespace engine
