/*
 * Enters the camera and crosshair component types into the engine's shared component registry, one
 * call per type.
 */
#include "game/cameras/RegisterCameraComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/cameras/CameraBaseControl.h"
#include "game/cameras/CameraManager.h"
#include "game/cameras/MenuCameras.h"
#include "game/cameras/SniperAimCamera.h"
#include "game/weapons/Crosshair.h"
#include "game/weapons/CrosshairControl.h"

namespace game {

void RegisterCameraComponents() {
  // Bound by reference, so the types land in the shared registry. A new camera or crosshair
  // component that templates should find by name belongs in this list.
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<CameraManager>();
  r.Register<CameraBaseControl>();
  r.Register<CameraMachineGunControl>();
  r.Register<DeadCameraControl>();
  r.Register<SniperAimCamera>();
  r.Register<MainMenuCameraController>();
  r.Register<VirtualCameraPinchScale>();
  r.Register<SenCam>();
  r.Register<BulletCameraTrackerController>();
  r.Register<Crosshair>();
  r.Register<SMGCrossHair>();
  r.Register<ShotgunCrosshair>();
  r.Register<MachineGunCrossHair>();
  r.Register<CrosshairControl>();
}

}  // namespace game
