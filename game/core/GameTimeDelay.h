#pragma once
// A wait in game time that needs no routine: the self-despawning objects
// start one every time they are spawned, and a routine's frame would cost a
// heap allocation each time. It ends as a routine's WaitForSeconds would: in
// the first later frame whose game time has advanced by the delay (slow
// motion stretches it, a time scale of 0 holds it).

#include <cstdint>

#include "engine/core/Time.h"

namespace game {

class GameTimeDelay {
 public:
  void Start(const engine::Time& now, float seconds) {
    due_ = now.time + static_cast<double>(seconds);
    startFrame_ = now.frameCount;
    running_ = true;
  }
  void Stop() { running_ = false; }
  bool IsRunning() const { return running_; }
  // True once, in the frame the delay ends; it stops then.
  bool Elapsed(const engine::Time& now) {
    // Durations arrive as floats (0.1f is not 0.1): allow a microsecond.
    constexpr double kTimeEpsilon = 1e-6;
    if (!running_ || now.frameCount <= startFrame_ || now.time + kTimeEpsilon < due_) return false;
    running_ = false;
    return true;
  }

 private:
  double due_ = 0.0;
  std::uint64_t startFrame_ = 0;
  bool running_ = false;
};

}  // namespace game
