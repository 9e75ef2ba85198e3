#pragma once
// The message bus: the world's publish/subscribe hub keyed by message kind.
// Delivery is synchronous, on the caller's thread, before SendMessage
// returns.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Message.h"
#include "game/core/Singleton.h"

namespace game {

class MessageManager : public engine::Component {
  ENGINE_COMPONENT(MessageManager)

  // The current world's registered bus; empty until the first bus component
  // has run once.
  static MessageManager* Instance() { return RegisteredInCurrentWorld<MessageManager>(); }

  void AddSubcriber(VellMessageType type, IMessageHandle* handle);
  void RemoveSubcriber(VellMessageType type, IMessageHandle* handle);
  void SendMessage(const Message& message);
  // Sends after `delay` seconds of game time (standing still while the time
  // scale is 0), from a routine on the bus's own object.
  void SendMessageWithDelay(const Message& message, float delay);

  // Entries of a kind, dead ones included until the next delivery prunes them.
  int SubscriberCount(VellMessageType type) const;
  // A readable list of the subscriptions, for the trace and for debugging.
  // Refreshes the flat copy in _keys/_values first.
  std::string DumpSubscriptions();

  struct Entry {
    IMessageHandle* handle = nullptr;
    std::weak_ptr<bool> alive;
    bool IsAlive() const {
      auto a = alive.lock();
      return a && *a;
    }
    // True when this entry is `live`'s own, not a dead subscriber's that
    // happened to sit at the same address.
    bool IsOf(const IMessageHandle* live) const {
      return live && handle == live && alive.lock() == live->alive_;
    }
  };

  // Subscribers per kind, each list in order of subscription. A kind's list
  // is made by its first subscription and never removed.
  std::map<VellMessageType, std::vector<Entry>> subcribers;
  // A flat copy of `subcribers`, refilled only by DumpSubscriptions.
  std::vector<VellMessageType> _keys;
  std::vector<std::vector<IMessageHandle*>> _values;

 protected:
  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace game
