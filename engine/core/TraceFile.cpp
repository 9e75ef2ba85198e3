#include "engine/core/TraceFile.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace engine {

TraceFile::TraceFile(const World& world, const std::filesystem::path& path) : world_(&world) {
  if (path == "-") {
    file_ = stdout;
  } else {
    file_ = std::fopen(path.c_str(), "wb");
    ownsFile_ = true;
    if (!file_) {
      Log::Error("Trace file {} cannot be written", path.string());
      return;
    }
  }
  Trace::SetSink([this](std::string_view kind, const nlohmann::ordered_json& fields) {
    std::string body = fields.dump();
    // Drop the braces of the event's own object: its fields follow ours.
    body = body.size() > 2 ? body.substr(1, body.size() - 2) : std::string();
    WriteLine(std::string(kind), body);
  });
  logListener_ = Log::AddListener([this](const LogLine& line) {
    const nlohmann::ordered_json fields = {{"level", ToString(line.level)}, {"text", line.text}};
    const std::string body = fields.dump();
    WriteLine("log", body.substr(1, body.size() - 2));
  });
}

TraceFile::~TraceFile() {
  if (file_) {
    Trace::SetSink(nullptr);
    Log::RemoveListener(logListener_);
    std::fflush(file_);
    if (ownsFile_) std::fclose(file_);
  }
}

void TraceFile::WriteLine(const std::string& kind, const std::string& fields) {
  if (!file_) return;
  const Time& t = world_->GetTime();
  // Times are printed with a fixed number of decimals so that two runs of
  // the same inputs give the same bytes.
  std::string line = fmt::format("{{\"frame\":{},\"t\":{:.4f},\"rt\":{:.4f},\"kind\":{}",
                                 t.frameCount, t.time, t.unscaledTime, nlohmann::json(kind).dump());
  if (!fields.empty()) line += "," + fields;
  line += "}\n";
  std::fwrite(line.data(), 1, line.size(), file_);
  ++lines_;
}

}  // namespace engine
