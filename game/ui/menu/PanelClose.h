#pragma once
// Menu panels close by hiding their object. These helpers run a close action
// once that happens, from a routine on the component that asked.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

// Runs `onClose` once `panel` is hidden or destroyed, checked each frame from
// the next one on, for as long as `owner`'s object stays active. Without a
// panel it runs at once.
void RunWhenPanelCloses(engine::Component& owner, engine::GameObject* panel,
                        std::function<void()> onClose);

}  // namespace game
