#pragma once
// What the renderer draws, gathered as components are enabled and disabled,
// so that a frame never searches the scene: shapes, the sun, lines, trails.
// Also the immediate-mode lines: code draws a line this frame (or for a few
// seconds) without owning a component.
//
// Header-only: it holds plain lists, and game code and headless programs
// reach it without linking the renderer. Components find it with
// GetWorld().Service<RenderScene>().

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/World.h"

namespace engine {

class Light;
class LineRenderer;
class MeshRenderer;
class PostProcessVolume;
class TrailRenderer;

struct ImmediateLine {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  glm::vec4 color{1.0f};
  float width = 0.02f;
  bool additive = false;
  double until = 0.0;  // real time after which it goes
};

class RenderScene final : public WorldService {
 public:
  explicit RenderScene(World& world) : world_(&world) {
    meshes_.reserve(1024);
    lines_.reserve(kLineReserve);
    hook_ = world.AddHook(FramePhase::Input, [this] { DropExpiredLines(); });
  }
  ~RenderScene() override { world_->RemoveHook(hook_); }

  // A line from `from` to `to`, `width` metres wide, facing the camera. It
  // is drawn in the frame it is added and, when `seconds` is above 0, in
  // every frame until that much real time has passed.
  void DrawLine(const glm::vec3& from, const glm::vec3& to, const glm::vec4& color,
                float width = 0.02f, float seconds = 0.0f, bool additive = false) {
    lines_.push_back({from, to, color, width, additive, world_->GetTime().unscaledTime + seconds});
  }
  void DrawRay(const glm::vec3& origin, const glm::vec3& direction, const glm::vec4& color,
               float width = 0.02f, float seconds = 0.0f) {
    DrawLine(origin, origin + direction, color, width, seconds);
  }

  std::span<MeshRenderer* const> Meshes() const { return meshes_; }
  std::span<Light* const> Lights() const { return lights_; }
  std::span<LineRenderer* const> LineRenderers() const { return lineRenderers_; }
  std::span<TrailRenderer* const> Trails() const { return trails_; }
  std::span<const ImmediateLine> Lines() const { return lines_; }
  std::span<PostProcessVolume* const> PostProcessVolumes() const { return volumes_; }

  void Add(MeshRenderer& m) { meshes_.push_back(&m); }
  void Remove(MeshRenderer& m) { Erase(meshes_, &m); }
  void Add(Light& l) { lights_.push_back(&l); }
  void Remove(Light& l) { Erase(lights_, &l); }
  void Add(LineRenderer& l) { lineRenderers_.push_back(&l); }
  void Remove(LineRenderer& l) { Erase(lineRenderers_, &l); }
  void Add(TrailRenderer& t) { trails_.push_back(&t); }
  void Remove(TrailRenderer& t) { Erase(trails_, &t); }
  void Add(PostProcessVolume& v) { volumes_.push_back(&v); }
  void Remove(PostProcessVolume& v) { Erase(volumes_, &v); }

 private:
  static constexpr std::size_t kLineReserve = 1024;

  template <typename T>
  static void Erase(std::vector<T*>& list, T* item) {
    // The order of the sun list matters (the first one shines); the others
    // are unordered, but keeping order everywhere costs little.
    if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) list.erase(it);
  }
  void DropExpiredLines() {
    const double now = world_->GetTime().unscaledTime;
    std::erase_if(lines_, [now](const ImmediateLine& l) { return l.until <= now; });
  }

  World* world_;
  int hook_ = 0;
  std::vector<MeshRenderer*> meshes_;
  std::vector<Light*> lights_;
  std::vector<LineRenderer*> lineRenderers_;
  std::vector<TrailRenderer*> trails_;
  std::vector<ImmediateLine> lines_;
  std::vector<PostProcessVolume*> volumes_;
};

}  // namespace engine
