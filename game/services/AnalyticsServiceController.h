#pragma once
// The one door through which game code logs analytics events. Events are
// dropped, never queued, until the analytics service has reported ready:
// StartAnalytics runs the service's dependency check, whose completion on a
// worker thread switches collection on and, when the dependencies are
// available, sets the ready flag. The flag only ever goes from false to
// true.

#include <atomic>
#include <memory>
#include <string_view>

#include "game/core/Singleton.h"

namespace game {

class AnalyticsServiceController : public SingletonPersistent<AnalyticsServiceController> {
  ENGINE_COMPONENT(AnalyticsServiceController)
  AnalyticsServiceController();
  // A copy has its own flag, clear until its own check succeeds.
  AnalyticsServiceController(const AnalyticsServiceController& other);

  bool IsReady() const { return state_->ready.load(std::memory_order_acquire); }

  // The analytics start-up: the dependency check of the world's analytics
  // service. An unavailable outcome leaves the flag clear and logs "Could
  // not resolve all analytics dependencies: <status>" in the next frame.
  void StartAnalytics();

  // When ready, an event without parameters; otherwise nothing.
  void LogEvent(std::string_view eventKey);
  // When ready, an event with one text parameter; otherwise nothing.
  void LogEvent(std::string_view eventKey, std::string_view parameterName,
                std::string_view parameterValue);

 protected:
  void Update() override;

 private:
  // Shared with the worker thread, which may finish after this component is
  // gone.
  struct CheckState {
    std::atomic<bool> ready{false};
    std::atomic<int> failedStatus{-1};  // the status of an unavailable outcome
  };
  std::shared_ptr<CheckState> state_;
  bool failureLogged_ = false;
};

}  // namespace game
