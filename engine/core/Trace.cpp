/*
 * Passes each log line first to the sink, as an event, and then to the listeners, and finds the
 * trace of the current world.
 */
#include "engine/core/Trace.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

int Trace::AddLogListener(Log::Listener listener) {
  const int id = nextListenerId_++;
  logListeners_.emplace_back(id, std::move(listener));
  return id;
}

void Trace::RemoveLogListener(int id) {
  std::erase_if(logListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Trace::OnLogLine(const LogLine& line) {
  if (sink_) Emit("log", {{"level", ToString(line.level)}, {"text", line.text}});
  if (logListeners_.empty()) return;
  // Copy: a listener may remove itself.
  const auto listeners = logListeners_;
  // Working from the copy, a listener removed during this loop still gets the current line.
  for (const auto& [id, listener] : listeners) listener(line);
}

Trace* CurrentTrace() {
  World* world = World::Current();
  return world ? &world->GetTrace() : nullptr;
}

}  // namespace engine
