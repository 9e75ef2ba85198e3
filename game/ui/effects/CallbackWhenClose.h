#pragma once
// The close hook of a popup: an action that runs every time the popup's
// object stops being enabled (closed, hidden or destroyed), so that one
// popup can open the next when it goes. The action stays after it has run:
// a popup closed twice runs it twice.
//
//   popup.GetComponent<CallbackWhenClose>()->SetActionAfterClose([this] { ShowNextPopup(); });

#include <functional>
#include <utility>

#include "engine/core/Component.h"
#include "game/ui/effects/FreshOnCopy.h"

namespace game {

class CallbackWhenClose : public engine::Component {
  ENGINE_COMPONENT(CallbackWhenClose)

  // A copy (a panel made from a template) starts without an action: the
  // original's would act on the original's objects.
  FreshOnCopy<std::function<void()>> callBackWhenClose;

  void SetActionAfterClose(std::function<void()> action) { callBackWhenClose = std::move(action); }

 protected:
  void OnDisable() override;
};

}  // namespace game
