/*
 * Starts the analytics dependency check and passes events on once it has succeeded. The check's
 * callback leaves its outcome in the two atomics of a shared CheckState, and the component reads
 * them back: LogEvent to decide whether to send, Update to report a failure. The callback holds
 * the state by shared_ptr and does not capture the component, so it can finish after the component
 * is gone.
 */
#include "game/services/AnalyticsServiceController.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/OutsideServices.h"

namespace game {

AnalyticsServiceController::AnalyticsServiceController() : state_(std::make_shared<CheckState>()) {}

// The state is made anew instead of copied: with a shared pointer to the same CheckState, the
// original's check would also open the copy.
AnalyticsServiceController::AnalyticsServiceController(const AnalyticsServiceController& other)
    : SingletonPersistent<AnalyticsServiceController>(other),
      state_(std::make_shared<CheckState>()) {}

void AnalyticsServiceController::StartAnalytics() {
  engine::Analytics* analytics = &GetWorld().Service<engine::OutsideServices>().GetAnalytics();
  // Runs on the worker thread: only the service's collection switch and the
  // atomics are touched. The service joins or abandons its workers before
  // it goes away, so the pointer outlives every call.
  analytics->CheckDependenciesAsync([analytics, state = state_](engine::DependencyStatus status) {
    analytics->SetCollectionEnabled(true);
    if (status == engine::DependencyStatus::Available)
      state->ready.store(true, std::memory_order_release);
    else
      state->failedStatus.store(static_cast<int>(status), std::memory_order_release);
  });
}

void AnalyticsServiceController::Update() {
  if (failureLogged_) return;
  const int failed = state_->failedStatus.load(std::memory_order_acquire);
  // The value stays at -1 until the callback stores a failed status, so a negative number means
  // there is nothing to report yet.
  if (failed < 0) return;
  failureLogged_ = true;
  engine::Log::Error("Could not resolve all analytics dependencies: {}",
                     engine::ToString(static_cast<engine::DependencyStatus>(failed)));
}

void AnalyticsServiceController::LogEvent(std::string_view eventKey) {
  if (!IsReady()) return;
  GetWorld().Service<engine::OutsideServices>().GetAnalytics().LogEvent(eventKey);
}

void AnalyticsServiceController::LogEvent(std::string_view eventKey, std::string_view parameterName,
                                          std::string_view parameterValue) {
  if (!IsReady()) return;
  const std::array<engine::AnalyticsParameter, 1> parameters{
      engine::AnalyticsParameter{std::string(parameterName), std::string(parameterValue)}};
  GetWorld().Service<engine::OutsideServices>().GetAnalytics().LogEvent(eventKey, parameters);
}

}  // namespace game
