#pragma once
// What the reward panels share: being made from an object template and
// shown, and a close hook that runs once when the panel is hidden.

#include <functional>
#include <string_view>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace game {

// A shown copy of `panelTemplate` under `parent`, or null (with a log line
// when the template lacks the panel) when there is none to show.
template <typename Panel>
Panel* SpawnResultPanel(engine::World& world, std::string_view panelTemplate,
                        engine::GameObject* parent) {
  engine::GameObject* object =
      world.Service<engine::Templates>().Instantiate(panelTemplate, parent);
  if (!object) return nullptr;
  auto* panel = object->GetComponent<Panel>();
  if (!panel) {
    engine::Log::Warning("{}: none in {}", Panel::StaticTypeName(), panelTemplate);
    world.Destroy(*object);
    return nullptr;
  }
  object->SetActive(true);
  return panel;
}

// Runs `hook` and empties it, so that it runs at most once.
inline void RunCloseHookOnce(std::function<void()>& hook) {
  auto run = std::move(hook);
  hook = nullptr;
  if (run) run();
}

}  // namespace game
