#include "game/ui/effects/CallbackWhenClose.h"

namespace game {

void CallbackWhenClose::OnDisable() {
  if (!*callBackWhenClose) return;
  // A copy, so that an action which sets the next one (or destroys this
  // popup) does not pull its own code from under itself.
  const std::function<void()> action = *callBackWhenClose;
  action();
}

}  // namespace game
