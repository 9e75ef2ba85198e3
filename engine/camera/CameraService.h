#pragma once
// The camera module of a world: the virtual cameras a brain chooses from, the
// rendering cameras, the running impulses and the screen the cameras draw to.
// Components reach it with GetWorld().Service<CameraService>().

#include <glm/vec3.hpp>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/camera/CameraImpulse.h"
#include "engine/core/World.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraService final : public WorldService {
 public:
  // Shakes running at once beyond this replace the one closest to its end.
  static constexpr int kMaxImpulses = 64;
  // A headless run draws to a portrait phone screen.
  static constexpr int kDefaultScreenWidth = 1080;
  static constexpr int kDefaultScreenHeight = 1920;

  explicit CameraService(World& world);

  // The screen in pixels; sizes below one pixel are raised to one.
  void SetScreenSize(int width, int height);
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }

  // Enabled virtual cameras, in the order they were enabled.
  std::span<VirtualCamera* const> VirtualCameras() const { return virtualCameras_; }
  // The highest priority among the enabled ones, the newest among equals.
  VirtualCamera* BestVirtualCamera() const;

  // Enabled rendering cameras, in the order they were enabled.
  std::span<Camera* const> Cameras() const { return cameras_; }
  // The first enabled camera whose object carries the tag "MainCamera".
  Camera* MainCamera() const;
  // The enabled camera of the highest depth; the main camera, then the first
  // enabled, among equals.
  Camera* RenderingCamera() const;

  void AddImpulse(const ImpulseSignal& signal);
  // The sum of every running signal at the world's current time (real time
  // when `unscaled`), before the listener's gain and frame. Signals that have
  // run their course are dropped.
  glm::vec3 ImpulseDisplacement(bool unscaled);
  int RunningImpulseCount() const { return static_cast<int>(impulses_.size()); }

 private:
  friend class VirtualCamera;
  friend class Camera;

  void Register(VirtualCamera& camera);
  void Unregister(VirtualCamera& camera);
  void Register(Camera& camera);
  void Unregister(Camera& camera);
  std::uint64_t NextActivationStamp() { return ++activationCounter_; }

  World& world_;
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
  std::vector<VirtualCamera*> virtualCameras_;
  std::vector<Camera*> cameras_;
  std::vector<ImpulseSignal> impulses_;
  std::uint64_t activationCounter_ = 0;
};

}  // namespace engine
