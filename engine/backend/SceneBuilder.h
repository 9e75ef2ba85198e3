#pragma once
// The CPU half of drawing the 3D world: from the scene's components to flat
// lists the GPU half uploads as they are. Shapes become instances (one
// matrix, colour and a few parameters each), lines, trails and particles
// become camera-facing quads. Culled against the camera (and the sun's
// shadow box for shadow casters). Every list is cleared and refilled in
// place, so a warm frame allocates nothing.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
class Camera;
class World;
}  // namespace engine

namespace engine::render {

// One shape as the vertex shader reads it.
struct ShapeInstance {
  glm::mat4 model{1.0f};
  // The normal matrix's columns (w unused).
  glm::vec4 normal0{1, 0, 0, 0};
  glm::vec4 normal1{0, 1, 0, 0};
  glm::vec4 normal2{0, 0, 1, 0};
  glm::vec4 color{1.0f};
  // x: capsule radius (0 for other shapes), y: half the capsule's straight
  // part, z: 1 when unlit, w: 1 when it receives shadows.
  glm::vec4 params{0.0f};
  // The picture's tiling (xy) and offset (zw), applied to the mesh's uv.
  glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
  // The picture drawn on the shape: an image store id, or kNoPicture (no
  // texture, drawn white) for the colour alone. Read on the CPU (instances
  // are drawn in runs of one picture), never by the shader.
  static constexpr std::int32_t kNoPicture = -1;
  std::int32_t picture = kNoPicture;
};

// How a quad of the effects pass is shaded.
enum class FxLook : std::int32_t { SoftDot = 0, Disc = 1, Square = 2, Ribbon = 3 };

struct FxVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::u8vec4 color{255};
  float look = 0.0f;
};

struct SunSetup {
  bool enabled = false;
  glm::vec3 towardsLight{0.0f, 1.0f, 0.0f};
  glm::vec3 color{1.0f};  // times intensity
  LightShadows shadows = LightShadows::None;
  float shadowStrength = 0.0f;
  glm::mat4 shadowViewProjection{1.0f};
  float shadowTexel = 0.0f;  // metres per shadow-map texel
};

struct SceneFrame {
  int width = 1;
  int height = 1;
  bool hasCamera = false;
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::mat4 viewProjection{1.0f};
  glm::mat4 inverseViewProjection{1.0f};
  glm::vec3 cameraPosition{0.0f};

  glm::vec3 skyTop{0.35f, 0.55f, 0.85f};
  glm::vec3 skyHorizon{0.8f, 0.85f, 0.9f};
  bool trilight = false;
  glm::vec3 ambientSky{1.0f};
  glm::vec3 ambientEquator{0.5f};
  glm::vec3 ambientGround{0.0f};
  glm::vec3 ambientFlat{0.4f};

  SunSetup sun;
  // Solid shapes, each kind's list in runs of one picture.
  std::array<std::vector<ShapeInstance>, kShapeKindCount> shapes;
  std::array<std::vector<ShapeInstance>, kShapeKindCount> shadowCasters;
  // Shapes whose colour is partly see-through (a fading decal, a wet
  // patch): drawn after the solid ones, blended, farthest first within
  // each kind. They cast no shadow.
  std::array<std::vector<ShapeInstance>, kShapeKindCount> fadedShapes;
  std::vector<FxVertex> alphaQuads;     // 4 vertices a quad
  std::vector<FxVertex> additiveQuads;  // 4 vertices a quad
  int particleCount = 0;
  int lineQuadCount = 0;

  // The strongest enabled post-processing volume's vignette (strength 0:
  // none is drawn).
  struct Vignette {
    float strength = 0.0f;
    glm::vec3 color{0.0f};
    float inner = 0.35f;
    float outer = 1.0f;
  } vignette;

  int ShapeCount() const;
  int ShadowCasterCount() const;
  void Clear();
};

class ImageStore;

class SceneBuilder {
 public:
  static constexpr int kShadowMapSize = 2048;

  // Shapes' pictures are looked up in `images`; without one they are drawn
  // in their colour alone.
  explicit SceneBuilder(ImageStore* images = nullptr);
  // Fills `out` with what the world's main camera sees on a screen of
  // width x height pixels.
  void Build(World& world, int width, int height, SceneFrame& out);

 private:
  void SetUpCamera(const Camera& camera, SceneFrame& out);
  void SetUpSun(World& world, SceneFrame& out);
  void AddShapes(World& world, SceneFrame& out);
  void AddLines(World& world, SceneFrame& out);
  void AddParticles(World& world, SceneFrame& out);
  void SetUpVignette(World& world, SceneFrame& out);
  // A piece of ribbon from a to b facing the camera, with widths and
  // colours at both ends.
  void AddRibbonPiece(std::vector<FxVertex>& quads, const glm::vec3& a, const glm::vec3& b,
                      float widthA, float widthB, const glm::vec4& colorA, const glm::vec4& colorB,
                      const glm::vec3& sideA, const glm::vec3& sideB);
  glm::vec3 RibbonSide(const glm::vec3& point, const glm::vec3& tangent) const;

  std::array<glm::vec4, 6> viewPlanes_{};
  std::array<glm::vec4, 6> shadowPlanes_{};
  bool shadowCulling_ = false;
  glm::vec3 cameraPosition_{0.0f};
  glm::vec3 cameraRight_{1, 0, 0};
  glm::vec3 cameraUp_{0, 1, 0};
  glm::vec3 cameraForward_{0, 0, 1};
  std::vector<TrailPoint> trailScratch_;
  std::vector<glm::vec3> lineScratch_;
  ImageStore* images_ = nullptr;
};

glm::u8vec4 ToBytes(const glm::vec4& color);

}  // namespace engine::render
