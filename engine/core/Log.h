#pragma once
// The engine's log: spdlog underneath, three levels, a readable console
// format, and a capture that tests (and the headless trace) read line by line.

#include <fmt/format.h>

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : int { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

struct LogOptions {
  bool console = true;
  LogLevel minimum = LogLevel::Info;  // for the console
};

class Log {
 public:
  // Safe to call more than once; the last call's options win.
  static void Init(const LogOptions& options);

  static void Write(LogLevel level, std::string_view text);

  template <typename... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
  }

  // Process-wide listeners see every line of every thread, whatever the
  // console's minimum level, in order (LogCapture uses one); returns an id
  // for RemoveListener. A world's own lines reach its Trace instead.
  using Listener = std::function<void(const LogLine&)>;
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
};

// Records every line written while it lives. Tests assert on exact texts.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Texts() const;
  bool Contains(std::string_view text) const;
  int Count(std::string_view text) const;
  void Clear();

 private:
  int id_;
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
};

std::string_view ToString(LogLevel level);

}  // namespace engine
