#pragma once
// The cameras of the menus and the look-speed read-out: the menu's main
// camera, which screens switch off while they cover it; the pinch zoom of
// the base-building view; the sensitivity labels; and the marker of the
// sniper bullet's tracking camera.

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace game {

class MainMenuCameraController final : public Singleton<MainMenuCameraController> {
  ENGINE_COMPONENT(MainMenuCameraController)

  engine::Handle<engine::Camera> mainCamera;

  template <typename F>
  static void Describe(F& f) {
    f.Add("mainCamera", &MainMenuCameraController::mainCamera);
  }

  void SetActiveCamera(bool isActive);
};

// Two fingers pinching zoom an orthographic virtual camera; the zoom settles
// within bounds when they lift.
class VirtualCameraPinchScale final : public engine::Component {
  ENGINE_COMPONENT(VirtualCameraPinchScale)

  float sensitivity = 1.0f;
  float damping = 1.0f;
  engine::Handle<engine::VirtualCamera> virtualCamera;
  float originCameraSize = 0.0f;
  float targetCameraSize = 10.0f;
  float timeStamp = 0.0f;
  int lastFingerCount = 0;

  template <typename F>
  static void Describe(F& f) {
    f.Add("sensitivity", &VirtualCameraPinchScale::sensitivity);
    f.Add("damping", &VirtualCameraPinchScale::damping);
    f.Add("virtualCamera", &VirtualCameraPinchScale::virtualCamera);
    f.Add("targetCameraSize", &VirtualCameraPinchScale::targetCameraSize);
  }

 protected:
  void OnCreate() override;
  void Update() override;
};

// Shows the values of the two look-speed sliders.
class SenCam final : public engine::Component {
  ENGINE_COMPONENT(SenCam)

  engine::Handle<engine::Scrollbar> horizontalSlider;
  engine::Handle<engine::Scrollbar> verticalSlider;
  engine::Handle<engine::Text> horizontalTxt;
  engine::Handle<engine::Text> verticalTxt;

  template <typename F>
  static void Describe(F& f) {
    f.Add("horizontalSlider", &SenCam::horizontalSlider);
    f.Add("verticalSlider", &SenCam::verticalSlider);
    f.Add("horizontalTxt", &SenCam::horizontalTxt);
    f.Add("verticalTxt", &SenCam::verticalTxt);
  }

 protected:
  void Update() override;
};

// Marks the camera that tracks the sniper's last bullet; it has no behaviour
// of its own.
class BulletCameraTrackerController final : public engine::Component {
  ENGINE_COMPONENT(BulletCameraTrackerController)

  template <typename F>
  static void Describe(F& /*f*/) {}
};

}  // namespace game
