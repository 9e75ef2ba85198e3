/*
 * Switches a slot's two markers separately; a marker that is not set is skipped.
 */
#include "game/ui/results/RewardProcess.h"

namespace game {

void RewardProcess::Show(bool current, bool done) {
  if (engine::GameObject* marker = currentProcess.Get()) marker->SetActive(current);
  if (engine::GameObject* marker = doneProcess.Get()) marker->SetActive(done);
}

}  // namespace game
