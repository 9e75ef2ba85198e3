#pragma once
// A curve of one value over time, drawn through keys: the sniper bullet's
// progress over its flight, the sideways drift of a flying reward icon.
//
//   Curve flight({{0.0f, 0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 0.2f, 0.0f}});
//   bullet.SetPosition(glm::mix(start, target, flight.Evaluate(t)));
//
// Each key holds a time, a value and the slopes (value per second) with
// which the curve arrives at it (inTangent) and leaves it (outTangent).
// Between two keys the curve is the cubic Hermite spline that passes
// through both with those slopes. Before the first key and after the last
// the curve is clamped (holds the end key's value), loops or ping-pongs
// (runs back and forth) over the keys' span, each side on its own. A curve
// without keys is 0 everywhere; one key is its value everywhere.
//
// In templates a curve is an object:
//
//   { "keys": [[0, 0, 0, 3], [1, 1]], "before": "clamp", "after": "loop" }
//
// Each key is [time, value] (flat tangents) or [time, value, inTangent,
// outTangent], in strictly increasing time. "before" and "after" are
// "clamp", "loop" or "pingpong" and default to "clamp"; both may be left
// out, and so may "keys" (no keys).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  friend bool operator==(const CurveKey&, const CurveKey&) = default;
};

enum class CurveWrap : std::uint8_t {
  Clamp,     // holds the value of the nearest end key
  Loop,      // starts over from the first key
  PingPong,  // runs back to the first key, then forward again
};

class Curve {
 public:
  Curve() = default;
  // Keys out of time order are sorted; of keys with the same time, the
  // later one in the list wins from that time on.
  explicit Curve(std::vector<CurveKey> keys, CurveWrap before = CurveWrap::Clamp,
                 CurveWrap after = CurveWrap::Clamp);

  // The same value over [startTime, endTime].
  static Curve Constant(float value, float startTime = 0.0f, float endTime = 1.0f);
  // A straight line between two keys.
  static Curve Linear(float startTime, float startValue, float endTime, float endValue);
  // Starts and ends at rest (flat tangents), fastest in the middle.
  static Curve EaseInOut(float startTime, float startValue, float endTime, float endValue);

  float Evaluate(float time) const;

  std::span<const CurveKey> keys() const { return keys_; }
  CurveWrap before() const { return before_; }
  CurveWrap after() const { return after_; }
  void SetWrap(CurveWrap before, CurveWrap after) {
    before_ = before;
    after_ = after;
  }

  // Why keys cannot make a curve as authored ("key 2: time 0.5 is not after
  // 0.5"), or empty when they can.
  static std::string Problem(std::span<const CurveKey> keys);

  friend bool operator==(const Curve&, const Curve&) = default;

 private:
  // `time` brought into the keys' span by the wrap mode of its side.
  float Wrap(float time) const;

  std::vector<CurveKey> keys_;
  CurveWrap before_ = CurveWrap::Clamp;
  CurveWrap after_ = CurveWrap::Clamp;
};

}  // namespace engine
