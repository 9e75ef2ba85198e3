#pragma once
// The handle of something that finishes on a later frame (a scene load, an
// asset load): progress, done, success, and callbacks when it is done.
// Copies share one state; callbacks run on the main thread in the frame the
// operation completes.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  AsyncOperation() : state_(std::make_shared<State>()) {}

  float Progress() const { return state_->progress; }
  bool IsDone() const { return state_->done; }
  bool Succeeded() const { return state_->done && state_->succeeded; }
  const std::string& Error() const { return state_->error; }

  // Runs at once when already done.
  void OnCompleted(std::function<void(const AsyncOperation&)> callback) const {
    if (state_->done)
      callback(*this);
    else
      state_->callbacks.push_back(std::move(callback));
  }

  // For the loaders.
  void SetProgress(float p) const { state_->progress = p; }
  void Complete(bool succeeded, std::string error = {}) const {
    if (state_->done) return;
    state_->done = true;
    state_->succeeded = succeeded;
    state_->error = std::move(error);
    if (succeeded) state_->progress = 1.0f;
    auto callbacks = std::move(state_->callbacks);
    for (auto& c : callbacks) c(*this);
  }

 private:
  struct State {
    float progress = 0.0f;
    bool done = false;
    bool succeeded = false;
    std::string error;
    std::vector<std::function<void(const AsyncOperation&)>> callbacks;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
