/*
 * Holds the registered cameras and virtual cameras and the running impulses, and picks which
 * camera shows. The camera lists hold raw pointers without owning them, so a camera must be
 * unregistered before it is destroyed. Sources feed in impulses; each displacement query sums them
 * and then drops the finished ones.
 */
#include "engine/camera/CameraService.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"

namespace engine {

CameraService::CameraService(World& world) : world_(world) {
  virtualCameras_.reserve(32);
  cameras_.reserve(8);
  impulses_.reserve(kMaxImpulses);
}

void CameraService::SetScreenSize(int width, int height) {
  // At least 1 each, so a ratio of the two cannot divide by zero.
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
}

void CameraService::Register(VirtualCamera& camera) {
  if (std::find(virtualCameras_.begin(), virtualCameras_.end(), &camera) == virtualCameras_.end())
    virtualCameras_.push_back(&camera);
}

void CameraService::Unregister(VirtualCamera& camera) {
  std::erase(virtualCameras_, &camera);
}

void CameraService::Register(Camera& camera) {
  if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end())
    cameras_.push_back(&camera);
}

void CameraService::Unregister(Camera& camera) {
  std::erase(cameras_, &camera);
}

VirtualCamera* CameraService::BestVirtualCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* c : virtualCameras_) {
    // Equal priorities go to the higher activation stamp: with 10 and 10, stamps 3 and 7, the
    // second wins.
    if (!best || c->priority > best->priority ||
        (c->priority == best->priority && c->ActivationStamp() > best->ActivationStamp()))
      best = c;
  }
  return best;
}

Camera* CameraService::MainCamera() const {
  for (Camera* c : cameras_)
    if (c->GetGameObject().CompareTag("MainCamera")) return c;
  return nullptr;
}

Camera* CameraService::RenderingCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras_) {
    // On equal depth the earlier registered camera stays, unless only the later one is tagged.
    if (!best || c->depth > best->depth) {
      best = c;
    } else if (c->depth == best->depth && !best->GetGameObject().CompareTag("MainCamera") &&
               c->GetGameObject().CompareTag("MainCamera")) {
      best = c;
    }
  }
  return best;
}

void CameraService::AddImpulse(const ImpulseSignal& signal) {
  if (static_cast<int>(impulses_.size()) < kMaxImpulses) {
    impulses_.push_back(signal);
    return;
  }
  // Full: the signal with the least time left matters least.
  const double now = world_.GetTime().time;
  // Measured in game time and negative once overdue: started at 10 for 0.5, at 10.2 it has 0.3
  // left.
  auto remaining = [now](const ImpulseSignal& s) { return s.startTime + s.duration - now; };
  auto weakest = std::min_element(
      impulses_.begin(), impulses_.end(),
      [&](const ImpulseSignal& a, const ImpulseSignal& b) { return remaining(a) < remaining(b); });
  *weakest = signal;
}

glm::vec3 CameraService::ImpulseDisplacement(bool unscaled) {
  const Time& time = world_.GetTime();
  glm::vec3 sum{0.0f};
  for (const ImpulseSignal& s : impulses_) {
    const double elapsed =
        unscaled ? time.unscaledTime - s.startUnscaledTime : time.time - s.startTime;
    // Can pass 1 when this clock finishes first; the shape then gives zero while the signal waits
    // for the other clock.
    const auto u = static_cast<float>(elapsed / s.duration);
    const std::span<const glm::vec2> curve =
        s.curve ? std::span<const glm::vec2>(*s.curve) : std::span<const glm::vec2>();
    sum += s.velocity * EvaluateImpulseShape(s.shape, curve, u);
  }
  // A signal is over once it has run its course on both clocks, whichever
  // one a listener reads.
  std::erase_if(impulses_, [&](const ImpulseSignal& s) {
    // At half time scale a 0.2 second signal stays listed for 0.4 real seconds.
    return time.time - s.startTime >= s.duration &&
           time.unscaledTime - s.startUnscaledTime >= s.duration;
  });
  return sum;
}

}  // namespace engine
