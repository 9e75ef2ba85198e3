#pragma once
// Small steps the world map's widgets share: showing and hiding optional
// objects, and wiring a button on an object to a handler of a component
// that may be gone by the time the button is pressed.

#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game::worldmap {

inline void SetShown(const engine::Handle<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// Calls (owner->*handler)() on every press of the button carried by `object`,
// while the owner lives. Nothing when the object carries no button.
template <typename C>
void ConnectButton(engine::GameObject* object, C& owner, void (C::*handler)()) {
  engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  button->onClick.AddListener([self = engine::Handle<C>(&owner), handler] {
    if (C* o = self.Get()) (o->*handler)();
  });
}

}  // namespace game::worldmap
