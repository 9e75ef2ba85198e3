#pragma once
// A stream of structured events that tells from the outside what a run did:
// messages sent, scenes loaded, saves written, sounds played. Producers emit
// only when a sink is installed, so a run without a trace pays one branch.

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>

namespace engine {

class Trace {
 public:
  using Sink = std::function<void(std::string_view kind, const nlohmann::ordered_json& fields)>;

  static bool Enabled() { return static_cast<bool>(SinkRef()); }
  static void SetSink(Sink sink) { SinkRef() = std::move(sink); }
  static void Emit(std::string_view kind, const nlohmann::ordered_json& fields) {
    if (auto& s = SinkRef()) s(kind, fields);
  }

 private:
  static Sink& SinkRef() {
    static Sink sink;
    return sink;
  }
};

}  // namespace engine
