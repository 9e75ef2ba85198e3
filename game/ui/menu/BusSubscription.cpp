/*
 * Records which handler is subscribed to which message kinds, so that Unsubscribe can undo exactly
 * what Subscribe did.
 */
#include "game/ui/menu/BusSubscription.h"

#include "game/core/MessageManager.h"

namespace game {

void BusSubscription::Subscribe(IMessageHandle& handler, std::span<const VellMessageType> kinds) {
  MessageManager* bus = MessageManager::Instance();
  if (!bus) return;
  // Dropping the old set first lets a second call replace it instead of adding to it.
  Unsubscribe();
  handler_ = &handler;
  kinds_.assign(kinds.begin(), kinds.end());
  for (VellMessageType kind : kinds_) bus->AddSubcriber(kind, handler_);
}

void BusSubscription::Unsubscribe() {
  if (!handler_) return;
  if (MessageManager* bus = MessageManager::Instance())
    for (VellMessageType kind : kinds_) bus->RemoveSubcriber(kind, handler_);
  // The record is cleared even when the bus is already gone.
  handler_ = nullptr;
  kinds_.clear();
}

}  // namespace game
