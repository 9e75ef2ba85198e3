#pragma once
// A trail left behind a moving object (a tracer's streak): the points the
// object passed in the last `time` seconds of game time, drawn as a ribbon
// that faces the camera, `startWidth` and `startColor` at the object and
// `endWidth` and `endColor` at the oldest point.
//
// A point is added when the object has moved `minVertexDistance` from the
// last one; the newest end always follows the object. While `emitting` is
// false no points are added and the trail shrinks away. Points live in a
// ring of `maxPoints` made when the component is created (and remade if
// maxPoints changes), so a trail never allocates once it runs. Clear() drops every point (a pooled
// tracer reused elsewhere must not draw a streak across the map).
//
// Header-only, like every component of the renderer.

#include <algorithm>
#include <span>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"

namespace engine {

struct TrailPoint {
  glm::vec3 position{0.0f};
  double time = 0.0;  // game time when it was laid
};

class TrailRenderer final : public Component {
  ENGINE_COMPONENT(TrailRenderer)

  float time = 0.25f;
  float startWidth = 0.06f;
  float endWidth = 0.0f;
  glm::vec4 startColor{1.0f, 0.92f, 0.6f, 1.0f};
  glm::vec4 endColor{1.0f, 0.55f, 0.15f, 0.0f};
  float minVertexDistance = 0.1f;
  bool emitting = true;
  bool additive = true;
  int maxPoints = 64;

  template <typename F>
  static void Describe(F& f) {
    f.Add("time", &TrailRenderer::time);
    f.Add("startWidth", &TrailRenderer::startWidth);
    f.Add("endWidth", &TrailRenderer::endWidth);
    f.Add("startColor", &TrailRenderer::startColor);
    f.Add("endColor", &TrailRenderer::endColor);
    f.Add("minVertexDistance", &TrailRenderer::minVertexDistance);
    f.Add("emitting", &TrailRenderer::emitting);
    f.Add("additive", &TrailRenderer::additive);
    f.Add("maxPoints", &TrailRenderer::maxPoints);
  }

  void Clear() {
    run_.count = 0;
    run_.start = 0;
  }
  // The points, oldest first, ending with the object's current position when
  // emitting; `out` must hold maxPoints + 1. Returns how many it wrote.
  int GetPoints(std::span<TrailPoint> out) const {
    const int n = std::min<int>(run_.count, static_cast<int>(out.size()));
    for (int i = 0; i < n; ++i) out[i] = run_.ring[Slot(i)];
    int written = n;
    if (emitting && run_.hasHead && written < static_cast<int>(out.size()))
      out[written++] = run_.head;
    return written;
  }
  int pointCount() const { return run_.count; }

 protected:
  void OnCreate() override { FitRing(); }
  void OnEnable() override {
    Clear();
    run_.hasHead = false;
    GetWorld().Service<RenderScene>().Add(*this);
  }
  void OnDisable() override { GetWorld().Service<RenderScene>().Remove(*this); }
  void LateUpdate() override {
    FitRing();
    const double now = GetWorld().GetTime().time;
    // Points older than the trail's time fade off its tail.
    while (run_.count > 0 && now - run_.ring[Slot(0)].time > time) {
      run_.start = (run_.start + 1) % Capacity();
      --run_.count;
    }
    if (!emitting) {
      run_.hasHead = false;
      return;
    }
    const glm::vec3 p = GetTransform().position();
    run_.head = {p, now};
    run_.hasHead = true;
    const bool far = run_.count == 0 || glm::distance(run_.ring[Slot(run_.count - 1)].position,
                                                      p) >= minVertexDistance;
    if (!far) return;
    if (run_.count == Capacity()) {
      run_.start = (run_.start + 1) % Capacity();
      --run_.count;
    }
    run_.ring[Slot(run_.count)] = run_.head;
    ++run_.count;
  }

 private:
  // The ring is remade (and the trail cleared) only when maxPoints changes.
  void FitRing() {
    const auto size = static_cast<size_t>(std::max(2, maxPoints));
    if (run_.ring.size() == size) return;
    run_.ring.assign(size, TrailPoint{});
    Clear();
  }
  int Capacity() const { return static_cast<int>(run_.ring.size()); }
  int Slot(int i) const { return (run_.start + i) % Capacity(); }

  // The running trail; a copy (a pooled template instantiated) starts empty.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) : Runtime() {}
    Runtime& operator=(const Runtime&) { return *this; }
    std::vector<TrailPoint> ring;
    int start = 0;
    int count = 0;
    TrailPoint head;
    bool hasHead = false;
  };
  Runtime run_;
};

}  // namespace engine
