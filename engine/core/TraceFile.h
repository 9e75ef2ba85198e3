#pragma once
// Writes the trace as one JSON object a line:
//   {"frame":12,"t":0.2,"rt":0.2,"kind":"bus","type":"OnSceneLoaded","data":null}
// "frame", "t" (game time) and "rt" (real time) come from the world; "kind"
// and the rest from the event. Log lines become {"kind":"log","level","text"}.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class World;

class TraceFile {
 public:
  // Opens `path` for writing ("-" is standard output) and installs itself as
  // the trace sink and a log listener until destroyed.
  TraceFile(const World& world, const std::filesystem::path& path);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  long LinesWritten() const { return lines_; }

 private:
  void WriteLine(const std::string& kind, const std::string& fieldsWithoutBraces);

  const World* world_;
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  int logListener_ = 0;
  long lines_ = 0;
};

}  // namespace engine
