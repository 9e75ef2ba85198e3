/*
 * Turns the world into flat lists for one frame, ready for drawing without going back to the game
 * objects. Build clears the frame, copies the sky and ambient colours and, when there is a camera,
 * fills the rest. The camera step comes first because it stores the eye, axes and view planes that
 * later steps read; the sun comes before the shapes, which cull casters against its planes. Lines,
 * trails and particles become camera-facing quads in an alpha list and an additive one. The
 * builder's scratch buffers and camera state are overwritten by later builds, so two builds must
 * not share one builder at once.
 */
#include "engine/backend/SceneBuilder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/backend/ImageStore.h"
#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleService.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderScene.h"

namespace engine::render {

namespace {

// The six planes of a clip-space box (depth -1 to 1), each normalised, so
// that a point is inside when dot(plane.xyz, p) + plane.w >= 0 for all.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // Clip space keeps a point when -w <= x <= w, and likewise for y and z. The w row plus or minus
  // another row gives the plane for each of these tests, in the space the matrix maps from, which
  // is world space for both callers.
  const glm::mat4 t = glm::transpose(m);  // rows of m as columns
  std::array<glm::vec4, 6> planes = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                     t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  for (auto& p : planes) {
    // Dividing by the normal's length turns the plane test into a true distance, which
    // SphereInside compares with a radius.
    const float len = glm::length(glm::vec3(p));
    if (len > 0.0f) p /= len;
  }
  return planes;
}

// Errs towards keeping: a sphere just outside a corner of the frustum can pass all six tests,
// which costs an extra draw but never drops a visible shape.
bool SphereInside(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float radius) {
  for (const auto& p : planes)
    if (glm::dot(glm::vec3(p), c) + p.w < -radius) return false;
  return true;
}

glm::vec3 Rgb(const glm::vec4& c) {
  return {c.x, c.y, c.z};
}

}  // namespace

// Values outside 0 to 1 are clamped first, so bright colours saturate instead of wrapping round.
// Adding a half rounds to nearest: 0.5 becomes 127.5, then 128.
glm::u8vec4 ToBytes(const glm::vec4& c) {
  auto channel = [](float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {channel(c.x), channel(c.y), channel(c.z), channel(c.w)};
}

int SceneFrame::ShapeCount() const {
  int n = 0;
  for (const auto& list : shapes) n += static_cast<int>(list.size());
  for (const auto& list : fadedShapes) n += static_cast<int>(list.size());
  return n;
}

int SceneFrame::ShadowCasterCount() const {
  int n = 0;
  for (const auto& list : shadowCasters) n += static_cast<int>(list.size());
  return n;
}

// Clearing the vectors keeps their capacity, so a reused frame soon stops allocating. The matrices
// keep their old values; hasCamera being false marks them as stale.
void SceneFrame::Clear() {
  for (auto& list : shapes) list.clear();
  for (auto& list : shadowCasters) list.clear();
  for (auto& list : fadedShapes) list.clear();
  alphaQuads.clear();
  additiveQuads.clear();
  particleCount = 0;
  lineQuadCount = 0;
  hasCamera = false;
  sun = {};
  vignette = {};
}

// The image store may be null; shapes then go out without pictures.
SceneBuilder::SceneBuilder(ImageStore* images) : images_(images) {
  trailScratch_.reserve(128);
  lineScratch_.reserve(128);
}

void SceneBuilder::Build(World& world, int width, int height, SceneFrame& out) {
  out.Clear();
  // At least one pixel each way, so that a zero-sized surface cannot give a zero divisor later.
  out.width = std::max(1, width);
  out.height = std::max(1, height);

  const SceneEnvironment& env = world.GetActiveScene().environment;
  out.skyTop = Rgb(env.skyTop);
  out.skyHorizon = Rgb(env.skyHorizon);
  out.trilight = env.trilight;
  out.ambientSky = Rgb(env.ambientSky);
  out.ambientEquator = Rgb(env.ambientEquator);
  out.ambientGround = Rgb(env.ambientGround);
  out.ambientFlat = Rgb(env.ambientFlat);

  Camera* camera = Camera::Rendering(world);
  // Without a camera the frame still carries its size and the sky and ambient colours, while its
  // lists stay empty.
  if (!camera) return;
  SetUpCamera(*camera, out);
  SetUpSun(world, out);
  AddShapes(world, out);
  AddLines(world, out);
  AddParticles(world, out);
  SetUpVignette(world, out);
}

// The strongest volume wins outright and volumes are not blended; of two equally strong ones the
// first is kept, and one no stronger than the cleared value changes nothing.
void SceneBuilder::SetUpVignette(World& world, SceneFrame& out) {
  for (const PostProcessVolume* v : world.Service<RenderScene>().PostProcessVolumes()) {
    const float strength = v->Strength();
    if (strength <= out.vignette.strength) continue;
    out.vignette.strength = strength;
    out.vignette.color = Rgb(v->vignetteColor);
    out.vignette.inner = v->vignetteInner;
    // The outer edge is held at least 0.001 beyond the inner one, so the fade between them never
    // has zero width.
    out.vignette.outer = std::max(v->vignetteOuter, v->vignetteInner + 1e-3f);
  }
}

// Fills the frame's matrices and also the builder's own copies of the eye and axes, which
// RibbonSide, the sun's box and the particle quads use. Forward is +Z in the camera's own space.
void SceneBuilder::SetUpCamera(const Camera& camera, SceneFrame& out) {
  out.hasCamera = true;
  out.view = camera.ViewMatrix();
  out.projection = camera.ProjectionMatrix();
  out.viewProjection = out.projection * out.view;
  out.inverseViewProjection = glm::inverse(out.viewProjection);
  out.cameraPosition = camera.position();
  const glm::quat r = camera.rotation();
  cameraPosition_ = out.cameraPosition;
  cameraRight_ = r * glm::vec3(1, 0, 0);
  cameraUp_ = r * glm::vec3(0, 1, 0);
  cameraForward_ = r * glm::vec3(0, 0, 1);
  viewPlanes_ = FrustumPlanes(out.viewProjection);
}

void SceneBuilder::SetUpSun(World& world, SceneFrame& out) {
  shadowCulling_ = false;
  const auto lights = world.Service<RenderScene>().Lights();
  if (lights.empty()) return;
  // Only the first light in the service's list acts as the sun; the others are not read here.
  const Light& light = *lights.front();
  SunSetup& sun = out.sun;
  sun.enabled = true;
  sun.towardsLight = -glm::normalize(light.GetTransform().forward());
  sun.color = Rgb(light.color) * light.intensity;
  sun.shadows = light.shadows;
  sun.shadowStrength = std::clamp(light.shadowStrength, 0.0f, 1.0f);
  if (sun.shadows == LightShadows::None || light.shadowDistance <= 0.0f) {
    // A shadow distance of zero or less counts as no shadows. This also keeps a zero radius from
    // reaching the divisions and the projection below.
    sun.shadows = LightShadows::None;
    return;
  }
  // A box of the shadow distance's size in front of the camera, seen from
  // the sun. Its centre is snapped to whole shadow-map texels so that the
  // shadows' edges stay put while the camera moves.
  const float radius = light.shadowDistance * 0.5f;
  // The centre lies one radius ahead of the eye: a shadow distance of 40 gives a radius of 20, so
  // along the view direction the box runs from the eye to 40 units out.
  const glm::vec3 centre = cameraPosition_ + cameraForward_ * radius;
  // lookAt needs an up vector that is not parallel to the viewing direction, so a sun almost
  // straight overhead or below switches from Y to Z.
  const glm::vec3 up =
      std::abs(sun.towardsLight.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The light's eye stands two radii from the centre and the range is four radii deep, putting the
  // centre halfway. With radius 20 the eye is 40 away and the range is 80, which leaves room for
  // casters between the sun and the visible area.
  const float depth = radius * 4.0f;
  glm::mat4 lightView = glm::lookAt(centre + sun.towardsLight * (depth * 0.5f), centre, up);
  const float texel = 2.0f * radius / kShadowMapSize;
  const glm::vec4 c = lightView * glm::vec4(centre, 1.0f);
  const glm::vec2 snap(std::floor(c.x / texel) * texel - c.x,
                       std::floor(c.y / texel) * texel - c.y);
  lightView = glm::translate(glm::mat4(1.0f), glm::vec3(snap, 0.0f)) * lightView;
  const glm::mat4 lightProjection = glm::ortho(-radius, radius, -radius, radius, 0.0f, depth);
  sun.shadowViewProjection = lightProjection * lightView;
  sun.shadowTexel = texel;
  // Casters are culled against the sun's box, not the camera's view.
  shadowPlanes_ = FrustumPlanes(sun.shadowViewProjection);
  shadowCulling_ = true;
}

void SceneBuilder::AddShapes(World& world, SceneFrame& out) {
  const bool shadows = out.sun.enabled && out.sun.shadows != LightShadows::None;
  for (const MeshRenderer* m : world.Service<RenderScene>().Meshes()) {
    if (m->color.w <= 0.0f) continue;  // faded away entirely
    const Transform& t = m->GetTransform();
    ShapeInstance inst;
    float reach = 0.0f;
    glm::mat3 normal;
    if (m->shape == ShapeKind::Capsule) {
      // Position and turn only: the capsule's size goes to the shader so
      // that stretching it lengthens the straight part, not the caps.
      const glm::vec3 s = glm::abs(t.lossyScale());
      // The larger of the X and Z scales sets the radius, so the cross-section stays round under
      // uneven scaling. The height is at least two radii, so the straight part never turns
      // negative. With size (1, 2) and scale (1, 3, 1), the radius is 0.5, the height 6 and half
      // the straight part 2.5.
      const float radius = 0.5f * m->size.x * std::max(s.x, s.z);
      const float height = std::max(m->size.y * s.y, 2.0f * radius);
      if (radius <= 0.0f) continue;
      const glm::mat4 pose =
          glm::translate(glm::mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
      // The pose holds no scale, so the centre offset has to be scaled by hand.
      inst.model = glm::translate(pose, m->center * s);
      inst.params.x = radius;
      inst.params.y = 0.5f * height - radius;
      normal = glm::mat3(pose);
      reach = 0.5f * height;
    } else {
      // A plane's own size.y is ignored and 1 used instead; a zero there would flatten the matrix
      // and get the plane skipped below.
      const glm::vec3 size =
          m->shape == ShapeKind::Plane ? glm::vec3(m->size.x, 1.0f, m->size.z) : m->size;
      inst.model = glm::scale(glm::translate(t.LocalToWorldMatrix(), m->center), size);
      const glm::mat3 linear(inst.model);
      const float det = glm::determinant(linear);
      // A flattened matrix has no inverse for the normals. A uniform scale of about 0.0001 is
      // where this limit falls.
      if (std::abs(det) < 1e-12f) continue;  // flattened to nothing
      // The inverse transpose keeps normals perpendicular to surfaces under uneven scaling, where
      // the model matrix itself would tilt them.
      normal = glm::transpose(glm::inverse(linear));
      // Half the sum of the edge lengths is never less than a box's half diagonal, even when the
      // axes are skewed: a cube of side 1 gives 1.5 against about 0.87.
      reach = 0.5f * (glm::length(linear[0]) + glm::length(linear[1]) + glm::length(linear[2]));
    }
    inst.normal0 = glm::vec4(normal[0], 0.0f);
    inst.normal1 = glm::vec4(normal[1], 0.0f);
    inst.normal2 = glm::vec4(normal[2], 0.0f);
    inst.color = m->color;
    inst.params.z = m->unlit ? 1.0f : 0.0f;
    inst.params.w = m->receiveShadows ? 1.0f : 0.0f;
    if (images_ && !m->texture.empty()) {
      // Runs for each textured shape on every frame, which is affordable because Load remembers
      // both found and missing paths. A missing picture leaves the instance's picture at its
      // default.
      const int id = images_->Load(m->texture);
      if (id != ImageStore::kMissing) inst.picture = id;
      inst.uvTransform = {m->textureScale, m->textureOffset};
    }
    const glm::vec3 centre(inst.model[3]);
    const auto kind = static_cast<std::size_t>(m->shape);
    if (kind >= out.shapes.size()) continue;
    const bool faded = m->color.w < 1.0f;
    // View and shadow culling are separate, since a shape outside the view can still throw a
    // shadow into it. Faded and unlit shapes cast none.
    if (SphereInside(viewPlanes_, centre, reach))
      (faded ? out.fadedShapes : out.shapes)[kind].push_back(inst);
    if (shadows && !faded && m->castShadows && !m->unlit &&
        SphereInside(shadowPlanes_, centre, reach))
      out.shadowCasters[kind].push_back(inst);
  }
  // Solid shapes in any order: grouped by picture, each group one draw.
  for (auto& list : out.shapes)
    std::sort(list.begin(), list.end(),
              [](const ShapeInstance& a, const ShapeInstance& b) { return a.picture < b.picture; });
  // Farthest first, so that nearer see-through shapes blend over farther ones.
  const glm::vec3 eye = cameraPosition_;
  for (auto& list : out.fadedShapes)
    std::sort(list.begin(), list.end(), [&eye](const ShapeInstance& a, const ShapeInstance& b) {
      return glm::distance(glm::vec3(a.model[3]), eye) > glm::distance(glm::vec3(b.model[3]), eye);
    });
}

// The cross product is at right angles to both the line and the direction to the eye, so a ribbon
// widened along it turns its flat side to the camera. The tangent need not be unit length; a zero
// one takes the fallback.
glm::vec3 SceneBuilder::RibbonSide(const glm::vec3& point, const glm::vec3& tangent) const {
  const glm::vec3 toEye = cameraPosition_ - point;
  glm::vec3 side = glm::cross(tangent, toEye);
  const float len = glm::length(side);
  // Seen end on, any direction across the view will do.
  return len > 1e-6f ? side / len : cameraRight_;
}

// Adds four corners in order around the piece, with u running from 0 at a to 1 at b and v across
// the width. The caller passes the sides in, so neighbouring pieces can share an edge.
void SceneBuilder::AddRibbonPiece(std::vector<FxVertex>& quads, const glm::vec3& a,
                                  const glm::vec3& b, float widthA, float widthB,
                                  const glm::vec4& colorA, const glm::vec4& colorB,
                                  const glm::vec3& sideA, const glm::vec3& sideB) {
  const auto look = static_cast<float>(FxLook::Ribbon);
  const glm::u8vec4 ca = ToBytes(colorA);
  const glm::u8vec4 cb = ToBytes(colorB);
  const glm::vec3 ha = sideA * (0.5f * widthA);
  const glm::vec3 hb = sideB * (0.5f * widthB);
  quads.push_back({a - ha, {0.0f, 0.0f}, ca, look});
  quads.push_back({a + ha, {0.0f, 1.0f}, ca, look});
  quads.push_back({b + hb, {1.0f, 1.0f}, cb, look});
  quads.push_back({b - hb, {1.0f, 0.0f}, cb, look});
}

void SceneBuilder::AddLines(World& world, SceneFrame& out) {
  RenderScene& scene = world.Service<RenderScene>();
  const auto startQuads = out.alphaQuads.size() + out.additiveQuads.size();

  for (const ImmediateLine& l : scene.Lines()) {
    const glm::vec3 side = RibbonSide(l.from, l.to - l.from);
    AddRibbonPiece(l.additive ? out.additiveQuads : out.alphaQuads, l.from, l.to, l.width, l.width,
                   l.color, l.color, side, side);
  }

  for (const LineRenderer* line : scene.LineRenderers()) {
    const size_t n = line->positions.size();
    // One point has no direction, and would make the divisor n - 1 zero.
    if (n < 2) continue;
    lineScratch_.clear();
    const glm::mat4 toWorld =
        line->useWorldSpace ? glm::mat4(1.0f) : line->GetTransform().LocalToWorldMatrix();
    for (const glm::vec3& p : line->positions)
      lineScratch_.push_back(glm::vec3(toWorld * glm::vec4(p, 1.0f)));
    auto& quads = line->additive ? out.additiveQuads : out.alphaQuads;
    const float last = static_cast<float>(n - 1);
    glm::vec3 sidePrev = RibbonSide(lineScratch_[0], lineScratch_[1] - lineScratch_[0]);
    for (size_t i = 0; i + 1 < n; ++i) {
      // At an inner point the direction runs from the previous point to the following one, so the
      // joint's edge splits the corner: through (0,0), (1,0) and (1,1) the middle point uses
      // (1,1). At the last point it falls back to the final segment.
      const glm::vec3 next = i + 2 < n ? lineScratch_[i + 2] : lineScratch_[i + 1];
      const glm::vec3 side = RibbonSide(lineScratch_[i + 1], next - lineScratch_[i]);
      // The blend goes by point index, not by distance: with five points the second is at 0.25
      // however far away it lies.
      const float ta = static_cast<float>(i) / last;
      const float tb = static_cast<float>(i + 1) / last;
      AddRibbonPiece(quads, lineScratch_[i], lineScratch_[i + 1],
                     glm::mix(line->startWidth, line->endWidth, ta),
                     glm::mix(line->startWidth, line->endWidth, tb),
                     glm::mix(line->startColor, line->endColor, ta),
                     glm::mix(line->startColor, line->endColor, tb), sidePrev, side);
      // The end edge becomes the next piece's start edge, which closes the gap at bends.
      sidePrev = side;
    }
  }

  const double now = world.GetTime().time;
  for (const TrailRenderer* trail : scene.Trails()) {
    const size_t need = static_cast<size_t>(std::max(2, trail->maxPoints)) + 1;
    // The buffer grows to the largest trail and is shared by all of them, so only its first n
    // entries belong to the current trail.
    if (trailScratch_.size() < need) trailScratch_.resize(need);
    const int n = trail->GetPoints(trailScratch_);
    if (n < 2) continue;
    auto& quads = trail->additive ? out.additiveQuads : out.alphaQuads;
    // Kept above zero because the ages below are divided by it.
    const float life = std::max(trail->time, 1e-4f);
    auto along = [&](int i) {
      // 0 at the object, 1 at the oldest point's end of life.
      return std::clamp(static_cast<float>((now - trailScratch_[i].time) / life), 0.0f, 1.0f);
    };
    glm::vec3 sidePrev = RibbonSide(trailScratch_[0].position,
                                    trailScratch_[1].position - trailScratch_[0].position);
    for (int i = 0; i + 1 < n; ++i) {
      const glm::vec3 a = trailScratch_[i].position;
      const glm::vec3 b = trailScratch_[i + 1].position;
      const glm::vec3 next = i + 2 < n ? trailScratch_[i + 2].position : b;
      const glm::vec3 side = RibbonSide(b, next - a);
      // Unlike line renderers, trails blend by age: with a life of 2 seconds, a point 0.5 seconds
      // old sits at 0.25.
      const float ta = along(i);
      const float tb = along(i + 1);
      AddRibbonPiece(quads, a, b, glm::mix(trail->startWidth, trail->endWidth, ta),
                     glm::mix(trail->startWidth, trail->endWidth, tb),
                     glm::mix(trail->startColor, trail->endColor, ta),
                     glm::mix(trail->startColor, trail->endColor, tb), sidePrev, side);
      sidePrev = side;
    }
  }
  // Four vertices make one quad, so 12 new vertices count as 3. Measuring growth from the start
  // excludes anything already in the lists.
  out.lineQuadCount =
      static_cast<int>((out.alphaQuads.size() + out.additiveQuads.size() - startQuads) / 4);
}

void SceneBuilder::AddParticles(World& world, SceneFrame& out) {
  const ParticleService* service = world.FindService<ParticleService>();
  if (!service) return;
  for (const ParticleSystem* system : service->Systems()) {
    const ParticleView view = system->Particles();
    const int n = view.count();
    if (n == 0) continue;
    const ParticleRenderer* look = system->GetGameObject().GetComponent<ParticleRenderer>();
    const bool additive = look && look->blend == ParticleBlend::Additive;
    // A system without a ParticleRenderer uses look 0, alpha blending and no stretch. The look
    // travels in each vertex because ribbons and particles share the same lists.
    const float lookValue = static_cast<float>(look ? static_cast<int>(look->look) : 0);
    const float stretch = look ? std::max(0.0f, look->velocityStretch) : 0.0f;
    const bool local = view.space == SimulationSpace::Local;
    const glm::mat4 toWorld = local ? system->GetTransform().LocalToWorldMatrix() : glm::mat4(1.0f);
    auto& quads = additive ? out.additiveQuads : out.alphaQuads;
    for (int i = 0; i < n; ++i) {
      const auto k = static_cast<size_t>(i);
      const glm::vec3 p =
          local ? glm::vec3(toWorld * glm::vec4(view.positions[k], 1.0f)) : view.positions[k];
      // The size is used as it stands; in local space the object's scale moves the positions but
      // does not enlarge the quads.
      const float half = 0.5f * view.sizes[k];
      if (half <= 0.0f) continue;
      const glm::u8vec4 color = ToBytes(view.colors[k]);
      glm::vec3 right = cameraRight_ * half;
      glm::vec3 up = cameraUp_ * half;
      glm::vec3 centre = p;
      // The velocity list may be shorter than the positions; particles beyond its end stay
      // unstretched.
      if (stretch > 0.0f && k < view.velocities.size()) {
        // A w of 0 leaves out the object's translation, which must not count as speed.
        const glm::vec3 v =
            local ? glm::vec3(toWorld * glm::vec4(view.velocities[k], 0.0f)) : view.velocities[k];
        const float speed = glm::length(v);
        // A particle almost at rest has no usable direction and keeps its square, camera-facing
        // quad.
        if (speed > 1e-4f) {
          // Stretched along the motion, the head on the particle.
          const glm::vec3 axis = v / speed;
          // With half 0.1, speed 10 and stretch 0.05 the tail is 0.5: the half length becomes 0.35
          // and the centre moves back 0.25, so the quad reaches 0.1 ahead of the particle and 0.6
          // behind.
          const float tail = speed * stretch;
          up = axis * (half + 0.5f * tail);
          right = RibbonSide(p, axis) * half;
          centre = p - axis * (0.5f * tail);
        }
      }
      // Here u runs across and v along the up axis, or along the motion when stretched; ribbons
      // have u along their length instead.
      quads.push_back({centre - right - up, {0.0f, 0.0f}, color, lookValue});
      quads.push_back({centre + right - up, {1.0f, 0.0f}, color, lookValue});
      quads.push_back({centre + right + up, {1.0f, 1.0f}, color, lookValue});
      quads.push_back({centre - right + up, {0.0f, 1.0f}, color, lookValue});
      ++out.particleCount;
    }
  }
}

}  // namespace engine::render
