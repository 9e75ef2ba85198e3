#include "engine/camera/CameraBrain.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Frame times add up in floats; a blend that is within this of its end is over.
constexpr float kTimeEpsilon = 1e-5f;

std::string_view NameOf(const VirtualCamera* camera) {
  return camera ? std::string_view(camera->GetGameObject().GetName()) : std::string_view();
}

bool IsShowable(const VirtualCamera* camera) {
  return camera && camera->IsActiveAndEnabled();
}

}  // namespace

int CameraBrain::AddCameraActivatedListener(ActivatedListener listener) {
  const int id = nextListenerId_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void CameraBrain::RemoveCameraActivatedListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

float CameraBrain::BlendWeight() const {
  if (!blending_ || blend_.time <= 0.0f) return 1.0f;
  return EvaluateBlend(blend_.style, blendElapsed_ / blend_.time);
}

void CameraBrain::LateUpdate() {
  ManualUpdate();
}

void CameraBrain::ManualUpdate() {
  const Time& time = GetWorld().GetTime();
  if (updatedOnce_ && lastUpdateFrame_ == time.frameCount) return;
  updatedOnce_ = true;
  lastUpdateFrame_ = time.frameCount;
  const float dt = ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;

  auto& service = GetWorld().Service<CameraService>();
  VirtualCamera* best = service.BestVirtualCamera();
  VirtualCamera* current = active_.Get();
  // A blend begun this frame shows the old picture untouched; it ends once
  // its whole time has passed.
  if (blending_) blendElapsed_ += dt;
  if (best != current) Activate(best, current);
  if (blending_ && blendElapsed_ + kTimeEpsilon >= blend_.time) {
    blending_ = false;
    blendFrom_.Reset();
  }

  VirtualCamera* shown = active_.Get();
  if (shown) {
    shown->UpdateCameraState(dt);
    shown->liveFrame_ = time.frameCount;
  }
  CameraState state = shown ? shown->State() : output_;
  if (blending_) {
    // The outgoing camera keeps moving while it is still enabled; once it is
    // gone the blend starts from where it was last seen.
    if (VirtualCamera* from = blendFrom_.Get(); IsShowable(from)) {
      from->UpdateCameraState(dt);
      from->liveFrame_ = time.frameCount;
      blendFromState_ = from->State();
    }
    state = LerpState(blendFromState_, state, BlendWeight());
  }

  if (!shown && !hasOutput_) return;  // nothing to show yet: leave the camera alone
  if (impulseListener.enabled) {
    glm::vec3 shake = service.ImpulseDisplacement(ignoreTimeScale) * impulseListener.gain;
    if (impulseListener.useCameraSpace) shake = state.rotation * shake;
    state.position += shake;
  }
  Apply(state);
}

void CameraBrain::Activate(VirtualCamera* incoming, VirtualCamera* outgoing) {
  active_ = incoming;
  if (incoming) incoming->ResetDamping();

  const BlendDefinition blend =
      FindBlend(customBlends, NameOf(outgoing), NameOf(incoming), defaultBlend);
  // Without a camera to blend from (the first one, or after none) or to,
  // the change is a cut.
  if (!incoming || !outgoing || !hasOutput_ || blend.IsCut()) {
    blending_ = false;
    blendFrom_.Reset();
  } else {
    // Interrupting a blend starts the new one from the picture on screen.
    if (blending_) {
      blendFrom_.Reset();
      blendFromState_ = output_;
    } else {
      blendFrom_ = outgoing;
      blendFromState_ = outgoing->State();
    }
    blend_ = blend;
    blendElapsed_ = 0.0f;
    blending_ = true;
  }

  // A listener may add or remove listeners; call a snapshot's worth by index.
  const size_t count = listeners_.size();
  for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
    auto listener = listeners_[i].second;
    if (listener) listener(incoming, outgoing);
  }
}

void CameraBrain::Apply(const CameraState& state) {
  output_ = state;
  hasOutput_ = true;
  GetTransform().SetPosition(state.position);
  GetTransform().SetRotation(state.rotation);
  if (Camera* camera = GetGameObject().GetComponent<Camera>()) camera->SetLens(state.lens);
}

}  // namespace engine
