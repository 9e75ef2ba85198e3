#pragma once
// The brain sits on the main camera and shows the virtual cameras: each late
// update (after animation has posed the targets) it picks the best enabled
// virtual camera, blends to it when that changes, adds the running impulses
// and writes the result to its object's transform and to its Camera's lens.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/camera/CameraBlend.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/camera/CameraState.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class CameraBrain : public Component {
  ENGINE_COMPONENT(CameraBrain)
  CameraBrain() = default;
  // A copy has the settings only: no camera shown, no blend, no listeners.
  CameraBrain(const CameraBrain& other)
      : Component(other),
        defaultBlend(other.defaultBlend),
        customBlends(other.customBlends),
        ignoreTimeScale(other.ignoreTimeScale),
        impulseListener(other.impulseListener) {}

  // Used between any two cameras without an override below.
  BlendDefinition defaultBlend;
  std::vector<BlendOverride> customBlends;
  // Real time instead of game time, so slow motion does not slow the camera.
  bool ignoreTimeScale = false;
  ImpulseListener impulseListener;

  template <typename F>
  static void Describe(F& f) {
    f.Add("defaultBlend", &CameraBrain::defaultBlend);
    f.Add("customBlends", &CameraBrain::customBlends);
    f.Add("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
    f.Add("impulseListener", &CameraBrain::impulseListener);
  }

  // Called when the shown camera changes, with the new one and the one
  // before (either may be null).
  using ActivatedListener = std::function<void(VirtualCamera* incoming, VirtualCamera* outgoing)>;
  int AddCameraActivatedListener(ActivatedListener listener);
  void RemoveCameraActivatedListener(int id);

  VirtualCamera* ActiveVirtualCamera() const { return active_.Get(); }
  bool IsBlending() const { return blending_; }
  // Seconds into the running blend, and its length (0 when not blending).
  float BlendElapsed() const { return blending_ ? blendElapsed_ : 0.0f; }
  float BlendDuration() const { return blending_ ? blend_.time : 0.0f; }
  // The share of the new camera in the output right now (1 when not blending).
  float BlendWeight() const;
  // What the brain last wrote, impulses included.
  const CameraState& OutputState() const { return output_; }

  // One update now, with this frame's time. Late update calls it; a second
  // call in the same frame does nothing.
  void ManualUpdate();

 protected:
  void LateUpdate() override;

 private:
  void Activate(VirtualCamera* incoming, VirtualCamera* outgoing);
  void Apply(const CameraState& state);

  Handle<VirtualCamera> active_;
  Handle<VirtualCamera> blendFrom_;
  CameraState blendFromState_;
  BlendDefinition blend_;
  float blendElapsed_ = 0.0f;
  bool blending_ = false;
  bool hasOutput_ = false;
  CameraState output_;
  std::uint64_t lastUpdateFrame_ = 0;
  bool updatedOnce_ = false;
  std::vector<std::pair<int, ActivatedListener>> listeners_;
  int nextListenerId_ = 1;
};

}  // namespace engine
