/*
 * Names haptic strengths and records taps in a bounded list, beside a running count that trimming
 * does not lower.
 */
#include "engine/services/Haptics.h"

#include <algorithm>

#include "engine/core/Trace.h"

namespace engine {

std::string_view ToString(HapticStrength strength) {
  switch (strength) {
    case HapticStrength::Light:
      return "light";
    case HapticStrength::Medium:
      return "medium";
    case HapticStrength::Heavy:
      return "heavy";
  }
  return "light";
}

// At least 2, because Play drops half the capacity and half of 1 would be 0.
RecordingHaptics::RecordingHaptics(std::function<double()> clock, std::size_t capacity)
    : clock_(std::move(clock)), capacity_(std::max<std::size_t>(capacity, 2)) {
  taps_.reserve(capacity_);
}

void RecordingHaptics::Play(HapticStrength strength) {
  // At capacity 1024, the next tap drops the oldest 512 and leaves 513, so the list is not shifted
  // on every tap.
  if (taps_.size() >= capacity_)
    taps_.erase(taps_.begin(), taps_.begin() + static_cast<std::ptrdiff_t>(capacity_ / 2));
  taps_.push_back({strength, clock_ ? clock_() : 0.0});
  ++count_;
  if (Trace* trace = CurrentTrace(); trace && trace->Enabled())
    trace->Emit("haptic", {{"strength", ToString(strength)}});
}

}  // namespace engine
