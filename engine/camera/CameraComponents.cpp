/*
 * Registers four component types with the caller's registry, one templated call per type, and
 * keeps no state of its own between calls.
 */
#include "engine/camera/CameraComponents.h"

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

void RegisterCameraComponents(ComponentRegistry& registry) {
  registry.Register<Camera>();
  registry.Register<CameraBrain>();
  registry.Register<VirtualCamera>();
  registry.Register<ImpulseSource>();
}

}  // namespace engine
