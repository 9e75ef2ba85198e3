#pragma once
// The root of an interface test: an object with a rectangle and a canvas
// (and a scaler when asked) in the world's active scene.

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace testing_support {

inline engine::GameObject& MakeCanvas(engine::World& world, const char* name = "Canvas",
                                      bool withScaler = false) {
  engine::GameObject& o = world.CreateObject(name);
  o.AddComponent<engine::RectTransform>();
  o.AddComponent<engine::Canvas>();
  if (withScaler) o.AddComponent<engine::CanvasScaler>();
  return o;
}

}  // namespace testing_support
