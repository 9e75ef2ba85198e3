#include "game/core/MessageManager.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace game {
namespace {

engine::Routine SendLater(MessageManager* bus, Message message, float delay) {
  co_await engine::WaitForSeconds(delay);
  bus->SendMessage(message);
}

}  // namespace

void MessageManager::OnStart() {
  // Registration waits for the first run, so a bus placed in several scenes
  // keeps the first one that ran and the newcomers remove themselves.
  if (MessageManager* existing = RegisteredIn<MessageManager>(&GetWorld());
      existing && existing != this) {
    GetWorld().Destroy(GetGameObject());
    return;
  }
  Register<MessageManager>(GetWorld(), this);
  GetWorld().KeepAcrossScenes(GetGameObject());
}

void MessageManager::OnDestroy() {
  if (RegisteredIn<MessageManager>(&GetWorld()) == this)
    Register<MessageManager>(GetWorld(), nullptr);
}

void MessageManager::AddSubcriber(VellMessageType type, IMessageHandle* handle) {
  if (!handle) return;
  auto& list = subcribers[type];
  for (const auto& e : list)
    if (e.IsOf(handle)) return;
  list.push_back({handle, handle->alive_});
}

void MessageManager::RemoveSubcriber(VellMessageType type, IMessageHandle* handle) {
  auto it = subcribers.find(type);
  if (it == subcribers.end()) return;
  auto& list = it->second;
  // A dead subscriber's entry may share the address of a live one until the
  // next delivery prunes it; only the live subscriber's own entry goes.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].IsOf(handle)) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
}

void MessageManager::SendMessage(const Message& message) {
  if (engine::Trace& trace = GetWorld().GetTrace(); trace.Enabled()) {
    nlohmann::ordered_json data = nlohmann::ordered_json::array();
    if (message.data)
      for (std::size_t i = 0; i < message.data->size(); ++i)
        data.push_back((*message.data)[i].Raw());
    trace.Emit("bus", {{"type", ToString(message.type)}, {"data", message.data ? data : nullptr}});
  }
  auto it = subcribers.find(message.type);
  if (it == subcribers.end()) return;
  // The list is re-read at every step rather than copied: a handler may
  // remove itself (the walk goes on below it) or add someone (who lands
  // behind the walk and hears the next message). `std::map` keeps the list
  // where it is while handlers add lists of other kinds.
  auto& list = it->second;
  for (size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) {
      // A handler removed several entries at once: carry on from the end.
      i = list.size();
      continue;
    }
    if (!list[i].IsAlive()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    list[i].handle->Handle(message);
  }
}

void MessageManager::SendMessageWithDelay(const Message& message, float delay) {
  StartRoutine(SendLater(this, message, delay));
}

int MessageManager::SubscriberCount(VellMessageType type) const {
  auto it = subcribers.find(type);
  return it == subcribers.end() ? 0 : static_cast<int>(it->second.size());
}

std::string MessageManager::DumpSubscriptions() {
  _keys.clear();
  _values.clear();
  for (const auto& [type, list] : subcribers) {
    _keys.push_back(type);
    auto& handles = _values.emplace_back();
    for (const auto& e : list)
      if (e.IsAlive()) handles.push_back(e.handle);
  }
  std::string out;
  for (size_t i = 0; i < _keys.size(); ++i)
    out += fmt::format("{}={}\n", ToString(_keys[i]), _values[i].size());
  return out;
}

}  // namespace game
