/*
 * Keeps the listener lists behind the bus's templates, which pass the event type down as a
 * type_index. Add creates a type's list; a successful Remove and the end of each TriggerEvent go
 * through Compact, which erases the list once it is empty. The table is looked up afresh on each
 * call, so with no current world additions are dropped and lookups find nothing.
 */
#include "game/core/VxEvents.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace game::Korvane::Tools {

namespace {

// The table lives in the world, like every other piece of a running game.
class VxEventTable final : public engine::WorldService {
 public:
  explicit VxEventTable(engine::World&) {}
  VxEventManager::SubscriberTable table;
};

// With make false, a lookup doesn't create the table as a side effect.
VxEventManager::SubscriberTable* CurrentVxTable(bool make) {
  engine::World* world = engine::World::Current();
  if (!world) return nullptr;
  if (make) return &world->Service<VxEventTable>().table;
  VxEventTable* found = world->FindService<VxEventTable>();
  return found ? &found->table : nullptr;
}

}  // namespace

VxEventManager::SubscriberTable* VxEventManager::_subscribersList() {
  return CurrentVxTable(true);
}

std::string VxEventManager::TypeName(const std::type_info& type) {
  int status = 0;
  char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : type.name();
  // __cxa_demangle allocates with malloc, so the copy in name must be made first; free accepts the
  // null of a failed call.
  std::free(readable);
  return name;
}

VxEventManager::SubscriberList* VxEventManager::Find(std::type_index type) {
  SubscriberTable* table = CurrentVxTable(false);
  if (!table) return nullptr;
  auto it = table->find(type);
  return it == table->end() ? nullptr : &it->second;
}

void VxEventManager::Add(std::type_index type, VxEventListenerBase* listener) {
  SubscriberTable* table = CurrentVxTable(true);
  if (!table || !listener) return;
  SubscriberList& list = (*table)[type];
  // The IsLive test matters when a new listener occupies a destroyed one's address: the stale
  // entry must not count as a duplicate.
  for (const Subscriber& s : list.subscribers)
    if (s.listener == listener && s.IsLive()) return;
  list.subscribers.push_back({listener, listener->alive_});
}

bool VxEventManager::Remove(std::type_index type, std::string_view typeName,
                            VxEventListenerBase* listener) {
  SubscriberList* list = Find(type);
  if (!list) {
    // The null check comes first because typeid on a dereferenced null polymorphic pointer throws.
    const std::string listenerName = listener ? TypeName(typeid(*listener)) : "null";
    engine::Log::Error("Removing listener \"{}\", but the event type \"{}\" isn't registered.",
                       listenerName, typeName);
    return false;
  }
  auto it = std::find_if(
      list->subscribers.begin(), list->subscribers.end(),
      [listener](const Subscriber& s) { return s.listener == listener && s.IsLive(); });
  if (it == list->subscribers.end()) {
    engine::Log::Error(
        "Removing listener, but the supplied receiver isn't subscribed to event type \"{}\".",
        typeName);
    return false;
  }
  // Cleared, not erased, because TriggerEvent walks by index: if A of A, B, C left during its own
  // call, erasing would move B to 0 and index 1 would reach C, skipping B.
  it->listener = nullptr;
  list->hasHoles = true;
  Compact(type);
  return true;
}

void VxEventManager::Compact(std::type_index type) {
  SubscriberTable* table = CurrentVxTable(false);
  if (!table) return;
  auto it = table->find(type);
  if (it == table->end()) return;
  SubscriberList& list = it->second;
  // Nested deliveries of one type each count here, so only the outermost one's end compacts; until
  // then TriggerEvent's list pointer must stay valid.
  if (list.delivering > 0) return;
  if (list.hasHoles) {
    std::erase_if(list.subscribers, [](const Subscriber& s) { return !s.IsLive(); });
    list.hasHoles = false;
  }
  if (list.subscribers.empty()) table->erase(it);
}

bool VxEventManager::SubscriptionExists(std::type_index type, const VxEventListenerBase* receiver) {
  const SubscriberList* list = Find(type);
  if (!list || !receiver) return false;
  return std::any_of(
      list->subscribers.begin(), list->subscribers.end(),
      [receiver](const Subscriber& s) { return s.listener == receiver && s.IsLive(); });
}

}  // namespace game::Korvane::Tools
