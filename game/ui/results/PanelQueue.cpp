/*
 * Runs the steps through a shared state that the pending callback keeps alive, so the queue
 * outlives the RunInTurn call.
 */
#include "game/ui/results/PanelQueue.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace game {
namespace {

struct PanelQueueState {
  std::vector<PanelStep> steps;
  std::function<void()> onDone;
  std::size_t next = 0;
};

void RunPanelQueueFrom(const std::shared_ptr<PanelQueueState>& state) {
  if (state->next >= state->steps.size()) {
    auto done = std::move(state->onDone);
    state->onDone = nullptr;
    if (done) done();
    return;
  }
  // The index moves on before the step runs, because a step may call back at once and re-enter
  // this function; it must then find the following step.
  PanelStep step = std::move(state->steps[state->next++]);
  // A panel that calls back twice starts the next step only once.
  auto called = std::make_shared<bool>(false);
  step([state, called] {
    if (*called) return;
    *called = true;
    RunPanelQueueFrom(state);
  });
}

}  // namespace

void RunInTurn(std::vector<PanelStep> steps, std::function<void()> onDone) {
  auto state = std::make_shared<PanelQueueState>();
  state->steps = std::move(steps);
  state->onDone = std::move(onDone);
  RunPanelQueueFrom(state);
}

}  // namespace game
