#pragma once
// Analytics kept on the player's machine: every event collected is one JSON
// line appended to a file in the data folder,
//
//   {"time":1767000000.25,"event":"UPGRADE_SMG_Harrier_2","params":{}}
//
// ("time" in seconds since 1970, UTC), and, when a trace is on, a trace
// record "analytics" with the event and its parameters. Collection starts
// switched off, as a real service does until its dependencies are checked.
//
// The dependency check runs on a worker thread like the real one. Its
// outcome is a setting, so tests and headless runs can have the service
// available, unavailable, or delayed: a delayed check waits until
// FinishDelayedChecks gives it an outcome.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/services/Analytics.h"

namespace engine {

enum class DependencyCheck : std::int32_t { Available = 0, Unavailable = 1, Delayed = 2 };

struct LocalAnalyticsSettings {
  std::filesystem::path file;  // empty: "analytics.jsonl" in the player's data folder
  DependencyCheck check = DependencyCheck::Available;
};

class LocalAnalytics final : public Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit LocalAnalytics(LocalAnalyticsSettings settings = {});
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  void CheckDependenciesAsync(std::function<void(DependencyStatus)> onComplete) override;
  void SetCollectionEnabled(bool enabled) override { collecting_.store(enabled); }
  bool CollectionEnabled() const override { return collecting_.load(); }
  using Analytics::LogEvent;
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override;

  // Lets every delayed check that is waiting (and every later one) complete
  // with `status`.
  void FinishDelayedChecks(DependencyStatus status);
  const std::filesystem::path& File() const { return file_; }
  // Events written to the file so far.
  int EventsWritten() const { return written_; }

 private:
  std::filesystem::path file_;
  DependencyCheck check_;
  std::atomic<bool> collecting_{false};

  std::mutex mutex_;
  std::condition_variable released_;
  std::optional<DependencyStatus> delayedOutcome_;
  bool closing_ = false;
  std::vector<std::thread> workers_;

  std::ofstream out_;
  bool openFailed_ = false;
  int written_ = 0;
};

}  // namespace engine
