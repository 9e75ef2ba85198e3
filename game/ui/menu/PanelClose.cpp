/*
 * Polls a panel's handle once a frame and runs a callback when the panel is gone or inactive.
 */
#include "game/ui/menu/PanelClose.h"

#include <utility>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"

namespace game {
namespace {

engine::Routine WaitForPanelToClose(engine::Handle<engine::GameObject> panel,
                                    std::function<void()> onClose) {
  // The wait comes before the first test, so a panel activated later in the calling frame is not
  // taken for closed.
  do {
    co_await engine::NextFrame{};
  } while (panel.Get() && panel.Get()->activeSelf());
  if (onClose) onClose();
}

}  // namespace

void RunWhenPanelCloses(engine::Component& owner, engine::GameObject* panel,
                        std::function<void()> onClose) {
  if (!panel) {
    if (onClose) onClose();
    return;
  }
  owner.StartRoutine(
      WaitForPanelToClose(engine::Handle<engine::GameObject>(panel), std::move(onClose)));
}

}  // namespace game
