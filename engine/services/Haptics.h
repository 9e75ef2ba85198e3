#pragma once
// Haptic taps of three strengths, and the recording implementation that
// headless runs and tests use: it keeps the latest taps and, when a trace is
// on, writes each as "haptic" with its strength.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

enum class HapticStrength : std::int32_t { Light = 0, Medium = 1, Heavy = 2 };

std::string_view ToString(HapticStrength strength);

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void Play(HapticStrength strength) = 0;
};

class RecordingHaptics final : public Haptics {
 public:
  struct Tap {
    HapticStrength strength;
    double time;  // from the clock given, 0 without one
  };

  explicit RecordingHaptics(std::function<double()> clock = {}, std::size_t capacity = 1024);
  void Play(HapticStrength strength) override;

  // The kept taps, oldest first (the latest `capacity`).
  const std::vector<Tap>& Taps() const { return taps_; }
  std::uint64_t TapCount() const { return count_; }
  void Clear() { taps_.clear(); }

 private:
  std::function<double()> clock_;
  std::size_t capacity_;
  std::vector<Tap> taps_;
  std::uint64_t count_ = 0;
};

}  // namespace engine
