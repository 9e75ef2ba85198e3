#pragma once
// Registers the renderer's component types by name, so templates and scene
// files can make them. Header-only: the headless program registers the
// same types without linking the renderer.

#include "engine/core/ComponentRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

inline void RegisterRenderComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<MeshRenderer>();
  r.Register<Light>();
  r.Register<LineRenderer>();
  r.Register<TrailRenderer>();
  r.Register<ParticleRenderer>();
  r.Register<PostProcessVolume>();
}

}  // namespace engine
