#pragma once
// The analytics service as the game sees it: a dependency check that
// completes on a worker thread, a collection switch, and events with named
// parameters. LocalAnalytics.h is the implementation that writes to a file.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

enum class DependencyStatus : std::int32_t { Available = 0, Unavailable = 1 };

std::string_view ToString(DependencyStatus status);

class Analytics {
 public:
  virtual ~Analytics() = default;

  // Starts the check of what the service needs. `onComplete` runs once, on a
  // worker thread, with the outcome; it must only touch thread-safe state
  // (atomics). A check that has not completed when the service goes away is
  // abandoned and never calls back.
  virtual void CheckDependenciesAsync(std::function<void(DependencyStatus)> onComplete) = 0;
  // Safe from any thread. Events logged while collection is off are dropped.
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual bool CollectionEnabled() const = 0;
  // Main thread.
  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
  void LogEvent(std::string_view name) { LogEvent(name, {}); }
};

}  // namespace engine
