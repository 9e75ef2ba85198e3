#pragma once
// Animation events and the components that receive them.
//
// An event is a name at a set time of a state. When a layer's current state
// passes that time the animator calls OnAnimationEvent on every enabled
// component of its own object that implements AnimationEventReceiver, after
// the state machines have stepped and before the pose is written. An event
// fires exactly once per pass through its time: once per loop of a looping
// state, also when a long frame jumps over it, and not at all when a
// transition leaves the state first (a state being faded out fires nothing).
//
// A receiver usually routes names to its own methods with a table:
//
//   class PlayerReloadHandle : public Component, public AnimationEventReceiver {
//     void OnAnimationEvent(std::string_view name, const AnimationEvent& e) override {
//       static const AnimationEventTable<PlayerReloadHandle> table{
//           {"ReloadStart", &PlayerReloadHandle::ReloadStart},
//           {"ReloadEnd", &PlayerReloadHandle::ReloadEnd}};
//       table.Dispatch(*this, name, e);
//     }
//   };

#include <initializer_list>
#include <string_view>
#include <vector>

namespace engine {

class Animator;

struct AnimationEvent {
  std::string_view name;
  std::string_view stateName;
  int layer = 0;
  // The event's place within its state (0..1), and the state's normalized
  // time at that moment (the loop count plus the place, for looping states).
  float normalizedTime = 0.0f;
  double stateTime = 0.0;
  float floatParameter = 0.0f;
  int intParameter = 0;
  std::string_view stringParameter;
  Animator* animator = nullptr;
};

class AnimationEventReceiver {
 public:
  virtual void OnAnimationEvent(std::string_view name, const AnimationEvent& event) = 0;

 protected:
  ~AnimationEventReceiver() = default;
};

// Maps event names to member functions of T, taking the event or nothing.
template <typename T>
class AnimationEventTable {
 public:
  using Plain = void (T::*)();
  using WithEvent = void (T::*)(const AnimationEvent&);

  struct Entry {
    Entry(std::string_view eventName, Plain handler) : name(eventName), plain(handler) {}
    Entry(std::string_view eventName, WithEvent handler) : name(eventName), withEvent(handler) {}
    std::string_view name;
    Plain plain = nullptr;
    WithEvent withEvent = nullptr;
  };

  AnimationEventTable(std::initializer_list<Entry> entries) : entries_(entries) {}

  // Calls the handler named `name`; false when there is none.
  bool Dispatch(T& target, std::string_view name, const AnimationEvent& event) const {
    for (const Entry& e : entries_) {
      if (e.name != name) continue;
      if (e.plain)
        (target.*e.plain)();
      else
        (target.*e.withEvent)(event);
      return true;
    }
    return false;
  }

 private:
  std::vector<Entry> entries_;
};

}  // namespace engine
