#pragma once
// Makes the camera module's components known by name to templates.

namespace engine {

class ComponentRegistry;

// Camera, CameraBrain, VirtualCamera and ImpulseSource.
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace engine
