#pragma once
// The tools' typed event bus: plain value records (events) sent by their type
// to the listeners registered for that type. It stands apart from the
// message bus (MessageManager): nothing of the fight or the menus listens
// here; the swipe zone sends its swipes on it for whoever wants them.
//
//   class SwipeLog : public VxEventListener<VxSwipeEvent> {
//     void OnMMEvent(VxSwipeEvent e) override { ... }
//   };
//   EventRegister::MMEventStartListening(log);
//   VxEventManager::TriggerEvent(VxSwipeEvent(...));
//
// The table of listeners belongs to the thread's current world (like every
// T::Instance()), so two worlds never hear each other's events. Listeners are
// held by address, in order of registration; one destroyed without
// unregistering is skipped and forgotten, never called.

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/World.h"
#include "game/core/GameEnums.h"

namespace game::Korvane::Tools {

// A swipe over a swipe zone. Angles in degrees counter-clockwise from the
// screen's right; lengths and points in screen pixels (origin bottom left).
struct VxSwipeEvent {
  VxSwipeEvent(VxPossibleSwipeDirections direction, float angle, float length, glm::vec2 origin,
               glm::vec2 destination)
      : SwipeDirection(direction),
        SwipeAngle(angle),
        SwipeLength(length),
        SwipeOrigin(origin),
        SwipeDestination(destination) {}

  VxPossibleSwipeDirections SwipeDirection;
  float SwipeAngle;
  float SwipeLength;
  glm::vec2 SwipeOrigin;
  glm::vec2 SwipeDestination;
};

// Something that happened, by name.
struct VxGameEvent {
  explicit VxGameEvent(std::string eventName) : EventName(std::move(eventName)) {}
  std::string EventName;
};

// A sound someone should play.
struct VxSfxEvent {
  explicit VxSfxEvent(engine::AudioClip clipToPlay) : ClipToPlay(std::move(clipToPlay)) {}
  engine::AudioClip ClipToPlay;
};

// What every listener is. The token lets the bus tell that a listener it
// holds has been destroyed.
class VxEventListenerBase {
 public:
  virtual ~VxEventListenerBase() { *alive_ = false; }

 protected:
  VxEventListenerBase() : alive_(std::make_shared<bool>(true)) {}
  VxEventListenerBase(const VxEventListenerBase&) : VxEventListenerBase() {}
  VxEventListenerBase& operator=(const VxEventListenerBase&) { return *this; }

 private:
  friend class VxEventManager;
  std::shared_ptr<bool> alive_;
};

template <typename T>
class VxEventListener : public VxEventListenerBase {
 public:
  virtual void OnMMEvent(T eventType) = 0;
};

class VxEventManager {
 public:
  struct Subscriber {
    VxEventListenerBase* listener = nullptr;  // null once removed during a delivery
    std::weak_ptr<bool> alive;
    bool IsLive() const {
      auto a = alive.lock();
      return listener && a && *a;
    }
  };
  struct SubscriberList {
    std::vector<Subscriber> subscribers;
    int delivering = 0;  // deliveries of this type under way
    bool hasHoles = false;
  };
  using SubscriberTable = std::unordered_map<std::type_index, SubscriberList>;

  // Adds the listener to T's list (made when missing) unless it is there.
  template <typename T>
  static void AddListener(VxEventListener<T>* listener) {
    Add(typeid(T), listener);
  }
  // Takes the listener off T's list; T's entry goes once its list is empty.
  // Removing from a type nobody listens to, or a listener that is not on the
  // list, writes an error line and returns false.
  template <typename T>
  static bool RemoveListener(VxEventListener<T>* listener) {
    return Remove(typeid(T), TypeName(typeid(T)), listener);
  }
  // Calls OnMMEvent on every listener of T, in order of registration.
  // Listeners added while it runs hear the next event; removed ones hear
  // nothing more.
  template <typename T>
  static void TriggerEvent(T newEvent) {
    SubscriberList* list = Find(typeid(T));
    if (!list) return;
    ++list->delivering;
    const std::size_t count = list->subscribers.size();
    for (std::size_t i = 0; i < count; ++i) {
      Subscriber& s = list->subscribers[i];
      if (!s.IsLive()) {
        s.listener = nullptr;
        list->hasHoles = true;
        continue;
      }
      static_cast<VxEventListener<T>*>(s.listener)->OnMMEvent(newEvent);
    }
    --list->delivering;
    Compact(typeid(T));
  }
  static bool SubscriptionExists(std::type_index type, const VxEventListenerBase* receiver);

  // The current world's table: one list of listeners per event type.
  static SubscriberTable* _subscribersList();

  // "game::Korvane::Tools::VxSwipeEvent" for the error lines.
  static std::string TypeName(const std::type_info& type);

 private:
  static void Add(std::type_index type, VxEventListenerBase* listener);
  static bool Remove(std::type_index type, std::string_view typeName,
                     VxEventListenerBase* listener);
  static SubscriberList* Find(std::type_index type);
  // Drops the holes of a list no delivery is walking, and the list once empty.
  static void Compact(std::type_index type);
};

// Shorthands called on the listener itself.
namespace EventRegister {
template <typename T>
void MMEventStartListening(VxEventListener<T>& listener) {
  VxEventManager::AddListener<T>(&listener);
}
template <typename T>
bool MMEventStopListening(VxEventListener<T>& listener) {
  return VxEventManager::RemoveListener<T>(&listener);
}
}  // namespace EventRegister

}  // namespace game::Korvane::Tools
