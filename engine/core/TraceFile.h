#pragma once
// Writes a world's trace as one JSON object a line:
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
  // the world's trace sink until closed or destroyed.
  TraceFile(World& world, const std::filesystem::path& path);
  ~TraceFile();
  TraceFile(const TraceFile&) = delete;
  TraceFile& operator=(const TraceFile&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  long LinesWritten() const { return lines_; }
  // Uninstalls the sink and flushes and closes the file. False when the file
  // could not be opened or any write, the flush or the close failed (a full
  // disk, say): the trace is then incomplete. Error() says why.
  bool Close();
  const std::string& Error() const { return error_; }

 private:
  void WriteLine(std::string_view kind, const std::string& fieldsWithoutBraces);
  void Fail(const std::string& reason);

  World* world_;
  std::filesystem::path path_;
  std::FILE* file_ = nullptr;
  bool ownsFile_ = false;
  bool closed_ = false;
  long lines_ = 0;
  std::string error_;
};

}  // namespace engine
