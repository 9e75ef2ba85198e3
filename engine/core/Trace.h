#pragma once
// A stream of structured events that tells from the outside what a run did:
// messages sent, scenes loaded, saves written, sounds played. Each world has
// its own; producers emit only when a sink is installed, so a run without a
// trace pays one branch.
//
// Log lines written while the world is current (see World::Current) reach
// the trace as events of kind "log" and the world's log listeners.

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class Trace {
 public:
  using Sink = std::function<void(std::string_view kind, const nlohmann::ordered_json& fields)>;

  bool Enabled() const { return static_cast<bool>(sink_); }
  void SetSink(Sink sink) { sink_ = std::move(sink); }
  void Emit(std::string_view kind, const nlohmann::ordered_json& fields) {
    if (sink_) sink_(kind, fields);
  }

  // Listeners of the log lines written while this trace's world is current.
  // Returns an id for RemoveLogListener.
  int AddLogListener(Log::Listener listener);
  void RemoveLogListener(int id);

  // Called by the log for every line written while the world is current.
  void OnLogLine(const LogLine& line);

 private:
  Sink sink_;
  std::vector<std::pair<int, Log::Listener>> logListeners_;
  int nextListenerId_ = 1;
};

// The current world's trace (World::Current), or nothing without one: for
// backends that have no world at hand and run inside its frame.
Trace* CurrentTrace();

}  // namespace engine
