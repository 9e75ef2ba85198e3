#include "engine/core/TraceFile.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"

namespace engine {

TraceFile::TraceFile(World& world, const std::filesystem::path& path)
    : world_(&world), path_(path) {
  if (path == "-") {
    file_ = stdout;
  } else {
    file_ = std::fopen(path.c_str(), "wb");
    ownsFile_ = true;
    if (!file_) {
      Fail(std::strerror(errno));
      return;
    }
  }
  world.GetTrace().SetSink([this](std::string_view kind, const nlohmann::ordered_json& fields) {
    std::string body = fields.dump();
    // Drop the braces of the event's own object: its fields follow ours.
    body = body.size() > 2 ? body.substr(1, body.size() - 2) : std::string();
    WriteLine(kind, body);
  });
}

TraceFile::~TraceFile() {
  Close();
}

void TraceFile::Fail(const std::string& reason) {
  if (!error_.empty()) return;
  error_ = reason;
  Log::Error("Trace file {} cannot be written: {}", path_.string(), reason);
}

bool TraceFile::Close() {
  if (closed_) return error_.empty();
  closed_ = true;
  if (!file_) return false;
  world_->GetTrace().SetSink(nullptr);
  if (std::fflush(file_) != 0) Fail(std::strerror(errno));
  if (ownsFile_ && std::fclose(file_) != 0) Fail(std::strerror(errno));
  file_ = nullptr;
  return error_.empty();
}

void TraceFile::WriteLine(std::string_view kind, const std::string& fields) {
  if (!file_ || !error_.empty()) return;
  const Time& t = world_->GetTime();
  // Times are printed with a fixed number of decimals so that two runs of
  // the same inputs give the same bytes.
  std::string line = fmt::format("{{\"frame\":{},\"t\":{:.4f},\"rt\":{:.4f},\"kind\":{}",
                                 t.frameCount, t.time, t.unscaledTime, nlohmann::json(kind).dump());
  if (!fields.empty()) line += "," + fields;
  line += "}\n";
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size()) {
    // Further lines would only fail the same way; the reason is kept once.
    Fail(std::strerror(errno));
    return;
  }
  ++lines_;
}

}  // namespace engine
