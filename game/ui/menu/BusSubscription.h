#pragma once
// A menu component's subscriptions to the bus: made when it first runs,
// dropped when it is destroyed. A copy of the component starts unsubscribed.

#include <span>
#include <vector>

#include "game/core/Message.h"

namespace game {

class BusSubscription {
 public:
  BusSubscription() = default;
  BusSubscription(const BusSubscription&) {}
  BusSubscription& operator=(const BusSubscription&) { return *this; }
  ~BusSubscription() = default;

  // Subscribes `handler` to each kind on the current world's bus; nothing
  // without a bus.
  void Subscribe(IMessageHandle& handler, std::span<const VellMessageType> kinds);
  void Unsubscribe();

 private:
  IMessageHandle* handler_ = nullptr;
  std::vector<VellMessageType> kinds_;
};

}  // namespace game
