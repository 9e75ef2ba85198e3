#pragma once
// Reward panels shown strictly one after another: each step is handed the
// call that starts the next, and `onDone` runs after the last (at once for
// no steps).

#include <functional>
#include <vector>

namespace game {

using PanelStep = std::function<void(std::function<void()> next)>;

void RunInTurn(std::vector<PanelStep> steps, std::function<void()> onDone);

}  // namespace game
