/*
 * Sends each log line to the console, then to the registered listeners, then to the current
 * world's trace. One process-wide state, guarded by its mutex, holds the console logger, the
 * minimum level and the listeners. A capture is a listener that stores lines under a mutex of its
 * own.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

#include "engine/core/World.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::logger> console;
  LogLevel minimum = LogLevel::Info;
  bool initialised = false;
  int nextId = 1;
  std::vector<std::pair<int, Log::Listener>> listeners;
};

LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

void EnsureInitialised(LogState& s) {
  // Tests the flag, not the console pointer: after Init() has turned the console off the pointer
  // is null, and the next Write() must not bring it back.
  if (!s.initialised) {
    s.initialised = true;
    s.console = spdlog::stderr_color_mt("marrowfield-default");
    s.console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  }
}

}  // namespace

void Log::Init(const LogOptions& options) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.initialised = true;
  s.minimum = options.minimum;
  if (options.console) {
    if (!s.console) {
      // spdlog's registry keeps the logger after console.reset(), and creating a second one under
      // the same name throws, so a registered one is looked up first.
      s.console = spdlog::get("marrowfield");
      if (!s.console) s.console = spdlog::stderr_color_mt("marrowfield");
      s.console->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    }
  } else {
    s.console.reset();
  }
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  // Listeners are copied under the lock and called after its release, so one that adds or removes
  // listeners does not deadlock on this non-recursive mutex.
  std::vector<Listener> listeners;
  {
    std::lock_guard lock(s.mutex);
    EnsureInitialised(s);
    // The minimum level quiets the console only: captures and the trace
    // see every line.
    if (s.console && static_cast<int>(level) >= static_cast<int>(s.minimum))
      s.console->log(ToSpd(level), "{}", text);
    listeners.reserve(s.listeners.size());
    for (auto& [id, l] : s.listeners) listeners.push_back(l);
  }
  World* world = World::Current();
  if (listeners.empty() && !world) return;
  const LogLine line{level, std::string(text)};
  for (auto& l : listeners) l(line);
  // The world whose frame (or scope) this thread is in hears its own lines.
  if (world) world->GetTrace().OnLogLine(line);
}

int Log::AddListener(Listener listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids count up from 1 and are not reused when a listener goes, so removing an old id cannot hit
  // a newer listener.
  const int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void Log::RemoveListener(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& p) { return p.first == id; });
}

LogCapture::LogCapture() {
  // The listener captures this, so the capture must stay at one address for as long as it is
  // registered.
  id_ = Log::AddListener([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

LogCapture::~LogCapture() {
  Log::RemoveListener(id_);
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const auto& l : lines_) out.push_back(l.text);
  return out;
}

// Matches whole lines: "disk" is not found in "disk full". Takes no lock here because Count()
// locks the same mutex.
bool LogCapture::Contains(std::string_view text) const {
  return Count(text) > 0;
}

int LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& l) { return l.text == text; }));
}

void LogCapture::Clear() {
  // Only the stored lines go; the listener stays registered and later lines are still recorded.
  std::lock_guard lock(mutex_);
  lines_.clear();
}

std::string_view ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

}  // namespace engine
