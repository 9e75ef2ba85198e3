/*
 * Writes collected events to a file as JSON lines and answers dependency checks from worker
 * threads. A delayed check sleeps on a condition variable until FinishDelayedChecks stores an
 * outcome or the destructor sets the closing flag, both under the mutex. Logging takes no lock;
 * only the collection switch is atomic.
 */
#include "engine/services/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace engine {

LocalAnalytics::LocalAnalytics(LocalAnalyticsSettings settings)
    : file_(settings.file.empty() ? Application::PersistentDataPath() / kFileName
                                  : std::move(settings.file)),
      check_(settings.check) {}

LocalAnalytics::~LocalAnalytics() {
  {
    // Set under the lock, so a worker between testing the condition and going to sleep cannot miss
    // the wake-up.
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  released_.notify_all();
  // Workers use this object's members, so they must end before those are destroyed; a callback
  // still running is waited for.
  for (auto& worker : workers_) worker.join();
}

void LocalAnalytics::CheckDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
  const DependencyCheck check = check_;
  workers_.emplace_back([this, check, onComplete = std::move(onComplete)] {
    DependencyStatus status = check == DependencyCheck::Unavailable ? DependencyStatus::Unavailable
                                                                    : DependencyStatus::Available;
    if (check == DependencyCheck::Delayed) {
      std::unique_lock lock(mutex_);
      released_.wait(lock, [this] { return closing_ || delayedOutcome_.has_value(); });
      if (closing_ && !delayedOutcome_) return;  // abandoned with the service
      status = *delayedOutcome_;
    }
    // The lock has been released by now, so the callback may itself call FinishDelayedChecks.
    if (onComplete) onComplete(status);
  });
}

void LocalAnalytics::FinishDelayedChecks(DependencyStatus status) {
  {
    std::lock_guard lock(mutex_);
    delayedOutcome_ = status;
  }
  released_.notify_all();
}

void LocalAnalytics::LogEvent(std::string_view name,
                              std::span<const AnalyticsParameter> parameters) {
  if (!collecting_.load()) return;
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const auto& p : parameters)
    std::visit([&](const auto& value) { params[p.name] = value; }, p.value);
  // Traced before the file is touched, so the trace has the event even when the file cannot be
  // opened. It must also precede the move of params below.
  if (Trace* trace = CurrentTrace(); trace && trace->Enabled())
    trace->Emit("analytics", {{"event", name}, {"params", params}});

  if (openFailed_) return;
  if (!out_.is_open()) {
    std::error_code ignored;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
    out_.open(file_, std::ios::binary | std::ios::app);
    if (!out_) {
      // Latched, so a failed open is logged once and not retried for later events.
      openFailed_ = true;
      Log::Error("Analytics events cannot be written to {}", file_.string());
      return;
    }
  }
  const double now =
      std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
  nlohmann::ordered_json line;
  line["time"] = now;
  line["event"] = name;
  line["params"] = std::move(params);
  // Replace bad UTF-8 rather than lose the event (or throw) over one name.
  out_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  out_.flush();
  ++written_;
}

}  // namespace engine
