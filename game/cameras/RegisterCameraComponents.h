#pragma once

namespace game {

// The mission and menu cameras and the crosshair widgets, by name for templates.
void RegisterCameraComponents();

}  // namespace game
