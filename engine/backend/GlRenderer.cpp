/*
 * Draws a World with OpenGL 3.3: a scene and an interface are built on the CPU, then drawn in
 * passes into the default framebuffer. Create checks the context and runs Init, which makes the
 * programs, meshes, vertex arrays and textures held in Impl. Render calls BuildOnly to fill both
 * frames, runs shadows, sky, shapes, effects and vignette if there is a camera, and draws the
 * interface last. The passes share GL state: each sets much of what it needs, and some lean on
 * what an earlier one left, so their order matters.
 */
#include "engine/backend/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/GlObjects.h"
#include "engine/backend/ImageStore.h"
#include "engine/backend/SceneBuilder.h"
#include "engine/backend/Shaders.h"
#include "engine/backend/ShapeMeshes.h"
#include "engine/backend/UiBuilder.h"
#include "engine/backend/UiFrame.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

using namespace render;

namespace {

// One shape kind's static mesh with its two streams of instances. Separate streams let the shadow
// pass and the camera pass hold different instance lists in the same frame.
struct MeshGpu {
  GlBuffer vertices;
  GlBuffer indices;
  GLsizei indexCount = 0;
  // One vertex array for the camera's instances and one for the shadow
  // casters: each points at its own instance buffer.
  GlVertexArray cameraArray;
  GlVertexArray shadowArray;
  StreamBuffer cameraInstances;
  StreamBuffer shadowInstances;
};

// Records the buffer now bound to GL_ARRAY_BUFFER into the bound vertex array, so both must be
// bound first. The uv takes location 13 because the instance attributes fill 3 to 12.
void PointMeshAttributes() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, cap)));
  glEnableVertexAttribArray(13);
  glVertexAttribPointer(13, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
}

// The instance buffer bound to GL_ARRAY_BUFFER, read from instance `first` on.
void PointInstanceAttributes(std::size_t first = 0) {
  // ShapeInstance must begin with ten vec4s in the order of these locations. Attribute i of
  // instance n is read at n * stride + i * 16 bytes, so the colour, i = 7, sits 112 bytes into its
  // instance.
  const auto stride = static_cast<GLsizei>(sizeof(ShapeInstance));
  // Locations 3 to 12: the model matrix's columns, the normal matrix's,
  // colour, parameters, the picture's tiling and offset.
  for (GLuint i = 0; i < 10; ++i) {
    glEnableVertexAttribArray(3 + i);
    glVertexAttribPointer(
        3 + i, 4, GL_FLOAT, GL_FALSE, stride,
        reinterpret_cast<void*>(first * sizeof(ShapeInstance) + i * sizeof(glm::vec4)));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(3 + i, 1);
  }
}

// A name the linker dropped gives -1, and the glUniform calls silently ignore that location.
GLint Uniform(const GlProgram& p, const char* name) {
  return glGetUniformLocation(p.get(), name);
}

// glm stores matrices by column, as OpenGL expects, so no transpose is asked for.
void SetMatrix(GLint at, const glm::mat4& m) {
  glUniformMatrix4fv(at, 1, GL_FALSE, glm::value_ptr(m));
}

void SetVec3(GLint at, const glm::vec3& v) {
  glUniform3fv(at, 1, glm::value_ptr(v));
}

}  // namespace

// The renderer's whole state. The two builders are handed font and images as they are constructed,
// so those members must stay declared above them. The GL owners delete their names on destruction,
// which therefore needs the context to be current.
struct GlRenderer::Impl {
  RendererOptions options;
  int width = 1;
  int height = 1;
  RenderStats stats;

  Font font;
  ImageStore images;
  SceneBuilder sceneBuilder{&images};
  SceneFrame scene;
  UiBuilder uiBuilder{font, images};
  UiFrame ui;

  GlProgram shapeProgram;
  GlProgram shadowProgram;
  GlProgram skyProgram;
  GlProgram fxProgram;
  GlProgram uiProgram;
  GlProgram vignetteProgram;
  std::array<MeshGpu, kShapeKindCount> meshes;

  GlFramebuffer shadowFramebuffer;
  GlTexture shadowMap;

  GlVertexArray emptyArray;  // the sky makes its own vertices
  GlVertexArray fxArray;
  StreamBuffer fxVertices;
  GlVertexArray uiArray;
  StreamBuffer uiVertices;
  GlBuffer quadIndices;  // 0 1 2 0 2 3 for every quad
  // Counted in quads, not in indices or bytes.
  int quadIndexCapacity = 0;

  GlTexture fontTexture;
  // Starts at -1, which no font version equals, so the first SyncTextures with a loaded font
  // uploads the atlas.
  int fontVersion = -1;
  std::vector<GlTexture> pictures;  // by image id - 1
  GlTexture white;
  // Shapes' pictures repeat (tiled, rolled by an offset); the interface
  // clamps the same textures at their edges.
  GlSampler repeating;

  // Init fills this struct by position, so the order of the fields must match the order of its
  // lookups.
  struct {
    GLint viewProjection, shadowMatrix, normalOffset, towardsLight, lightColor, shadowMode,
        shadowStrength, shadowTexel, shadowMap, trilight, ambientSky, ambientEquator, ambientGround,
        ambientFlat, picture;
  } shapeUniforms{};
  GLint shadowViewProjection = -1;
  struct {
    GLint inverseViewProjection, top, horizon, towardsLight, sunColor;
  } skyUniforms{};
  GLint fxViewProjection = -1;
  GLint uiProjection = -1;
  GLint uiTexture = -1;
  struct {
    GLint color, strength, inner, outer;
  } vignetteUniforms{};

  bool Init(std::string& error);
  void EnsureQuadIndices(int quads);
  void DrawShadows();
  void DrawSky();
  void DrawShapes();
  void DrawEffects();
  void DrawVignette();
  void DrawInterface();
  void SyncTextures();
  GLuint TextureFor(int id) const;
};

// Makes every GL object the passes use, in an order where each step finds the bindings it needs. A
// failure returns at once with the reason in error, and the objects already made are released when
// Impl is destroyed. A font that cannot be read is logged but does not fail the start.
bool GlRenderer::Impl::Init(std::string& error) {
  shapeProgram = BuildProgram(shaders::kShapeVertex, shaders::kShapeFragment, error);
  if (!shapeProgram) return false;
  shadowProgram = BuildProgram(shaders::kShadowVertex, shaders::kShadowFragment, error);
  if (!shadowProgram) return false;
  skyProgram = BuildProgram(shaders::kScreenTriangleVertex, shaders::kSkyFragment, error);
  if (!skyProgram) return false;
  fxProgram = BuildProgram(shaders::kFxVertex, shaders::kFxFragment, error);
  if (!fxProgram) return false;
  uiProgram = BuildProgram(shaders::kUiVertex, shaders::kUiFragment, error);
  if (!uiProgram) return false;
  vignetteProgram = BuildProgram(shaders::kScreenTriangleVertex, shaders::kVignetteFragment, error);
  if (!vignetteProgram) return false;

  const GlProgram& s = shapeProgram;
  shapeUniforms = {
      Uniform(s, "uViewProjection"), Uniform(s, "uShadowMatrix"), Uniform(s, "uNormalOffset"),
      Uniform(s, "uTowardsLight"),   Uniform(s, "uLightColor"),   Uniform(s, "uShadowMode"),
      Uniform(s, "uShadowStrength"), Uniform(s, "uShadowTexel"),  Uniform(s, "uShadowMap"),
      Uniform(s, "uTrilight"),       Uniform(s, "uAmbientSky"),   Uniform(s, "uAmbientEquator"),
      Uniform(s, "uAmbientGround"),  Uniform(s, "uAmbientFlat"),  Uniform(s, "uPicture")};
  shadowViewProjection = Uniform(shadowProgram, "uViewProjection");
  skyUniforms = {Uniform(skyProgram, "uInverseViewProjection"), Uniform(skyProgram, "uTop"),
                 Uniform(skyProgram, "uHorizon"), Uniform(skyProgram, "uTowardsLight"),
                 Uniform(skyProgram, "uSunColor")};
  fxViewProjection = Uniform(fxProgram, "uViewProjection");
  uiProjection = Uniform(uiProgram, "uProjection");
  uiTexture = Uniform(uiProgram, "uTexture");
  vignetteUniforms = {Uniform(vignetteProgram, "uColor"), Uniform(vignetteProgram, "uStrength"),
                      Uniform(vignetteProgram, "uInner"), Uniform(vignetteProgram, "uOuter")};

  // Uploads each kind's mesh once and builds its two vertex arrays over the same vertices and
  // indices. They differ only in the instance buffer they read.
  for (int k = 0; k < kShapeKindCount; ++k) {
    const MeshData data = MakeShapeMesh(static_cast<ShapeKind>(k));
    MeshGpu& gpu = meshes[static_cast<size_t>(k)];
    gpu.vertices = MakeBuffer();
    gpu.indices = MakeBuffer();
    gpu.indexCount = static_cast<GLsizei>(data.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    gpu.cameraInstances.Create(GL_ARRAY_BUFFER);
    gpu.shadowInstances.Create(GL_ARRAY_BUFFER);
    for (int pass = 0; pass < 2; ++pass) {
      GlVertexArray& array = pass == 0 ? gpu.cameraArray : gpu.shadowArray;
      array = MakeVertexArray();
      glBindVertexArray(array.get());
      // The element buffer binding is part of the vertex array, so it is repeated for both arrays,
      // while the index data needs uploading only once.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices.get());
      if (pass == 0)
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
      glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices.get());
      PointMeshAttributes();
      StreamBuffer& instances = pass == 0 ? gpu.cameraInstances : gpu.shadowInstances;
      // An empty upload is used for its side effect: it binds the instance buffer, which the
      // attribute pointers then record. Later uploads replace the storage but keep the buffer's
      // name, so the array stays valid.
      instances.Upload(nullptr, 0);
      PointInstanceAttributes();
    }
  }

  // The shadow map: depth compared in the sampler, bilinear, everything
  // outside it lit.
  shadowMap = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, shadowMap.get());
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SceneBuilder::kShadowMapSize,
               SceneBuilder::kShadowMapSize, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  // With comparison on, linear filtering blends the results of neighbouring depth tests instead of
  // the depths, which softens the shadow's edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  // Samples outside the map read depth 1, and a reference such as 0.7 passes the LEQUAL test
  // against it, so the point counts as lit.
  const float borderDepth[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, borderDepth);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  shadowFramebuffer = MakeFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.get());
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap.get(), 0);
  // The framebuffer has depth only, so colour drawing and reading are turned off; otherwise OpenGL
  // 3.3 would call it incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // Unbound before the result is looked at, so the default framebuffer is current again on failure
  // too.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the shadow map's framebuffer is incomplete";
    return false;
  }

  // The core profile refuses to draw without a vertex array, even when the shader reads no
  // attributes.
  emptyArray = MakeVertexArray();
  quadIndices = MakeBuffer();
  fxVertices.Create(GL_ARRAY_BUFFER);
  fxArray = MakeVertexArray();
  glBindVertexArray(fxArray.get());
  // Binds the still empty stream, as for the meshes, so that the pointers below refer to it.
  fxVertices.Upload(nullptr, 0);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                        reinterpret_cast<void*>(offsetof(FxVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                        reinterpret_cast<void*>(offsetof(FxVertex, uv)));
  glEnableVertexAttribArray(2);
  // Normalised: a byte of 255 reaches the shader as 1.0, and 51 as 0.2.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(FxVertex),
                        reinterpret_cast<void*>(offsetof(FxVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(FxVertex),
                        reinterpret_cast<void*>(offsetof(FxVertex, look)));

  uiVertices.Create(GL_ARRAY_BUFFER);
  uiArray = MakeVertexArray();
  glBindVertexArray(uiArray.get());
  uiVertices.Upload(nullptr, 0);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, clip)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<void*>(offsetof(UiVertex, shape)));
  glBindVertexArray(0);
  // Must follow the creation of fxArray and uiArray, because it attaches the index buffer to both.
  EnsureQuadIndices(4096);

  // Stands in for shapes and interface batches without a picture. At 1 by 1 its single level is
  // already a full mipmap chain, so it also stays complete under the mipmapping filter of the
  // repeating sampler.
  white = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, white.get());
  const std::uint8_t texel[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  // A sampler bound to a unit overrides the filter and wrap settings of whatever texture is there,
  // so a picture can repeat on shapes and clamp in the interface without being stored twice.
  repeating = MakeSampler();
  glSamplerParameteri(repeating.get(), GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(repeating.get(), GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glSamplerParameteri(repeating.get(), GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(repeating.get(), GL_TEXTURE_WRAP_T, GL_REPEAT);

  fontTexture = MakeTexture();
  glBindTexture(GL_TEXTURE_2D, fontTexture.get());
  // The atlas has no mipmaps, and the default minifying filter would need them. The texels
  // themselves arrive in SyncTextures.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  std::string fontError;
  if (!font.Load(options.fontPath, options.boldFontPath, fontError))
    Log::Error("Labels are not drawn: {}", fontError);
  pictures.reserve(64);
  return true;
}

// Grows the shared index buffer to hold at least this many quads and never shrinks it. When it
// does grow it leaves no vertex array bound, so callers bind theirs afterwards.
void GlRenderer::Impl::EnsureQuadIndices(int quads) {
  if (quads <= quadIndexCapacity) return;
  // Doubling keeps regrowth rare: asking for 5000 quads with room for 4096 gives 8192.
  int capacity = std::max(quadIndexCapacity, 1024);
  while (capacity < quads) capacity *= 2;
  std::vector<std::uint32_t> indices(static_cast<size_t>(capacity) * 6);
  for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(capacity); ++q) {
    // Quad 2 owns vertices 8 to 11 and becomes the triangles 8 9 10 and 8 10 11.
    const std::uint32_t v = q * 4;
    const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(std::begin(quad), std::end(quad), indices.begin() + static_cast<ptrdiff_t>(q) * 6);
  }
  // The index buffer belongs to both quad vertex arrays.
  for (const GlVertexArray* array : {&fxArray, &uiArray}) {
    glBindVertexArray(array->get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices.get());
  }
  // The target is the element buffer of the vertex array bound last, so this has to happen before
  // that array is unbound. Both arrays refer to the buffer by name and see the new contents.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);
  quadIndexCapacity = capacity;
}

// Renders the casters' depth from the sun into the shadow map, then returns to the default
// framebuffer and the window's viewport.
void GlRenderer::Impl::DrawShadows() {
  const SunSetup& sun = scene.sun;
  // The map keeps its old contents here. DrawShapes makes the same test and sends shadow mode 0.
  if (!sun.enabled || sun.shadows == LightShadows::None) return;
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer.get());
  glViewport(0, 0, SceneBuilder::kShadowMapSize, SceneBuilder::kShadowMapSize);
  // glClear obeys the depth mask, so writing must be on before the map is cleared.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_CULL_FACE);  // thin shapes and planes cast from both sides
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth a little away from the light, more on slopes, so that lit surfaces do
  // not shadow themselves through rounding.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadowProgram.get());
  SetMatrix(shadowViewProjection, sun.shadowViewProjection);
  for (int k = 0; k < kShapeKindCount; ++k) {
    const auto& list = scene.shadowCasters[static_cast<size_t>(k)];
    if (list.empty()) continue;
    MeshGpu& gpu = meshes[static_cast<size_t>(k)];
    gpu.shadowInstances.Upload(list.data(), list.size() * sizeof(ShapeInstance));
    glBindVertexArray(gpu.shadowArray.get());
    glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(list.size()));
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
}

// Fills the screen with one triangle. With depth test and depth writes off, whatever is drawn
// later covers it at any distance.
void GlRenderer::Impl::DrawSky() {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glUseProgram(skyProgram.get());
  SetMatrix(skyUniforms.inverseViewProjection, scene.inverseViewProjection);
  SetVec3(skyUniforms.top, scene.skyTop);
  SetVec3(skyUniforms.horizon, scene.skyHorizon);
  SetVec3(skyUniforms.towardsLight, scene.sun.towardsLight);
  // A disabled sun is sent as black, so it adds no light to the sky.
  SetVec3(skyUniforms.sunColor, scene.sun.enabled ? scene.sun.color : glm::vec3(0.0f));
  glBindVertexArray(emptyArray.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

// Draws the camera's shapes, instanced by kind and split by picture. It must follow DrawShadows,
// whose map it samples, and it leaves culling and blending off and depth writes on for the passes
// after it.
void GlRenderer::Impl::DrawShapes() {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The camera's projection looks along +Z in a left-handed frame, which
  // mirrors the screen: triangles wound counter-clockwise outside show
  // clockwise.
  glFrontFace(GL_CW);
  glUseProgram(shapeProgram.get());
  const SunSetup& sun = scene.sun;
  const bool shadows = sun.enabled && sun.shadows != LightShadows::None;
  SetMatrix(shapeUniforms.viewProjection, scene.viewProjection);
  SetMatrix(shapeUniforms.shadowMatrix, sun.shadowViewProjection);
  // One and a half shadow texels, so a shadowTexel of 0.02 gives 0.03; zero when nothing casts.
  glUniform1f(shapeUniforms.normalOffset, shadows ? sun.shadowTexel * 1.5f : 0.0f);
  SetVec3(shapeUniforms.towardsLight, sun.towardsLight);
  SetVec3(shapeUniforms.lightColor, sun.enabled ? sun.color : glm::vec3(0.0f));
  glUniform1i(shapeUniforms.shadowMode, shadows ? static_cast<int>(sun.shadows) : 0);
  glUniform1f(shapeUniforms.shadowStrength, sun.shadowStrength);
  glUniform1f(shapeUniforms.shadowTexel, 1.0f / SceneBuilder::kShadowMapSize);
  // The sampler uniforms hold texture unit numbers: the shadow map on unit 1, the picture on unit
  // 0.
  glUniform1i(shapeUniforms.shadowMap, 1);
  glUniform1i(shapeUniforms.trilight, scene.trilight ? 1 : 0);
  SetVec3(shapeUniforms.ambientSky, scene.ambientSky);
  SetVec3(shapeUniforms.ambientEquator, scene.ambientEquator);
  SetVec3(shapeUniforms.ambientGround, scene.ambientGround);
  SetVec3(shapeUniforms.ambientFlat, scene.ambientFlat);
  glUniform1i(shapeUniforms.picture, 0);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap.get());
  // Back to unit 0 before SyncTextures and the picture binds, which act on the active unit and
  // would otherwise replace the shadow map.
  glActiveTexture(GL_TEXTURE0);
  SyncTextures();
  glBindSampler(0, repeating.get());
  // The solid shapes, then the see-through ones blended over them without
  // writing depth.
  for (const auto* pass : {&scene.shapes, &scene.fadedShapes}) {
    const bool faded = pass == &scene.fadedShapes;
    if (faded) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
    }
    for (int k = 0; k < kShapeKindCount; ++k) {
      const auto& list = (*pass)[static_cast<size_t>(k)];
      if (list.empty()) continue;
      MeshGpu& gpu = meshes[static_cast<size_t>(k)];
      // Planes are seen from below too (a ground seen through a gap).
      if (static_cast<ShapeKind>(k) == ShapeKind::Plane) glDisable(GL_CULL_FACE);
      // Also leaves the instance buffer bound to GL_ARRAY_BUFFER, which PointInstanceAttributes
      // relies on below.
      gpu.cameraInstances.Upload(list.data(), list.size() * sizeof(ShapeInstance));
      glBindVertexArray(gpu.cameraArray.get());
      // One draw for each run of instances with the same picture.
      for (std::size_t first = 0; first < list.size();) {
        std::size_t end = first + 1;
        while (end < list.size() && list[end].picture == list[first].picture) ++end;
        // OpenGL 3.3 has no draw call that starts at a given instance, so the attribute pointers
        // are moved to the run's first one instead.
        PointInstanceAttributes(first);
        glBindTexture(GL_TEXTURE_2D, TextureFor(list[first].picture));
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(end - first));
        ++stats.drawCalls;
        first = end;
      }
      if (static_cast<ShapeKind>(k) == ShapeKind::Plane) glEnable(GL_CULL_FACE);
    }
  }
  // Without this the interface would sample its textures with repeat instead of their own
  // clamping.
  glBindSampler(0, 0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

// Draws the blended quads, alpha first and additive second. They are tested against the shapes'
// depth but write none, and they show from both sides because DrawShapes left culling off.
void GlRenderer::Impl::DrawEffects() {
  const auto alphaCount = static_cast<int>(scene.alphaQuads.size() / 4);
  const auto additiveCount = static_cast<int>(scene.additiveQuads.size() / 4);
  if (alphaCount + additiveCount == 0) return;
  // The larger count is enough, not the sum: each pass uploads its vertices at the start of the
  // buffer and draws from index 0.
  EnsureQuadIndices(std::max(alphaCount, additiveCount));
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glUseProgram(fxProgram.get());
  SetMatrix(fxViewProjection, scene.viewProjection);
  glBindVertexArray(fxArray.get());
  // Both passes weigh the source by its alpha. The first also fades what lies behind, while the
  // second keeps it in full, so overlapping quads grow brighter.
  const std::pair<const std::vector<FxVertex>*, GLenum> passes[2] = {
      {&scene.alphaQuads, GL_ONE_MINUS_SRC_ALPHA}, {&scene.additiveQuads, GL_ONE}};
  for (const auto& [quads, destination] : passes) {
    if (quads->empty()) continue;
    glBlendFunc(GL_SRC_ALPHA, destination);
    // Reusing the stream for the second pass is fine, since the upload orphans the storage that
    // the first draw may still be reading.
    fxVertices.Upload(quads->data(), quads->size() * sizeof(FxVertex));
    // Four vertices become six indices: 12 vertices are 3 quads and 18 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads->size() / 4 * 6), GL_UNSIGNED_INT,
                   nullptr);
    ++stats.drawCalls;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Blends one screen-covering triangle over the finished scene. It runs before DrawInterface, so
// labels and panels are not tinted.
void GlRenderer::Impl::DrawVignette() {
  if (scene.vignette.strength <= 0.0f) return;
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(vignetteProgram.get());
  SetVec3(vignetteUniforms.color, scene.vignette.color);
  glUniform1f(vignetteUniforms.strength, scene.vignette.strength);
  glUniform1f(vignetteUniforms.inner, scene.vignette.inner);
  glUniform1f(vignetteUniforms.outer, scene.vignette.outer);
  glBindVertexArray(emptyArray.get());
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Brings the GPU's copies up to date with the font atlas and the image store. It binds on the
// active texture unit, so callers bind their own textures afterwards.
void GlRenderer::Impl::SyncTextures() {
  // Any new glyph sends the whole atlas again; while the version stands still nothing is uploaded.
  if (font.loaded() && font.version() != fontVersion) {
    glBindTexture(GL_TEXTURE_2D, fontTexture.get());
    // Rows are packed without gaps, whereas OpenGL by default expects them to start on multiples
    // of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.atlas().data());
    fontVersion = font.version();
  }
  // Image ids run from 1 without gaps: with 2 textures made and 4 images in the store, this adds
  // ids 3 and 4. A picture is uploaded once, so later changes to its pixels would not be seen
  // here.
  while (static_cast<int>(pictures.size()) < images.count()) {
    const Picture* p = images.Get(static_cast<int>(pictures.size()) + 1);
    GlTexture t = MakeTexture();
    glBindTexture(GL_TEXTURE_2D, t.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p->width, p->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 p->rgba.data());
    // Needed by the mipmapping filters, both the texture's own and the repeating sampler's.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pictures.push_back(std::move(t));
  }
}

// Maps a picture number to a texture name. The font's number is tested first; a number outside the
// uploaded pictures falls back to white, so a draw has a texture in either case.
GLuint GlRenderer::Impl::TextureFor(int id) const {
  if (id == kFontTexture) return fontTexture.get();
  if (id >= 1 && id <= static_cast<int>(pictures.size()))
    return pictures[static_cast<size_t>(id - 1)].get();
  return white.get();
}

// Draws the interface batches in list order, so later ones blend over earlier ones. It also runs
// without a camera, when only the screen-space batches appear.
void GlRenderer::Impl::DrawInterface() {
  if (ui.batches.empty()) return;
  // Repeated here because DrawShapes, which also syncs, is skipped when there is no camera.
  SyncTextures();
  EnsureQuadIndices(ui.QuadCount());
  uiVertices.Upload(ui.vertices.data(), ui.vertices.size() * sizeof(UiVertex));
  glUseProgram(uiProgram.get());
  glUniform1i(uiTexture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiArray.get());
  glEnable(GL_BLEND);
  // Alpha is blended separately so that an opaque target stays opaque: a source alpha of 0.5 over
  // 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Screen canvases are laid out in pixels from the bottom left.
  const glm::mat4 screen = glm::ortho(0.0f, static_cast<float>(width), 0.0f,
                                      static_cast<float>(height), -10000.0f, 10000.0f);
  // Matches neither 0 nor 1, so the first batch sets the projection and depth test. After that
  // they change only when the space does.
  int space = -1;
  for (const UiBatch& b : ui.batches) {
    const int wanted = b.worldSpace ? 1 : 0;
    if (wanted != space) {
      space = wanted;
      // World-space batches can be hidden by shapes; screen-space ones ignore depth and use the
      // pixel projection.
      if (b.worldSpace && scene.hasCamera) {
        glEnable(GL_DEPTH_TEST);
        SetMatrix(uiProjection, scene.viewProjection);
      } else {
        glDisable(GL_DEPTH_TEST);
        SetMatrix(uiProjection, screen);
      }
    }
    if (b.worldSpace && !scene.hasCamera) continue;
    glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
    // The last argument is a byte offset into the index buffer: a batch starting at quad 10 begins
    // at 10 * 6 * 4 = 240.
    glDrawElements(
        GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++stats.drawCalls;
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Returns a ready renderer, or null with the reason in error.
std::unique_ptr<GlRenderer> GlRenderer::Create(const RendererOptions& options, std::string& error) {
  // glGetString gives null when no context is current, which is checked before other GL calls are
  // made.
  const GLubyte* version = glGetString(GL_VERSION);
  if (!version) {
    error = "no OpenGL context is current";
    return nullptr;
  }
  // Both start at 0, so a context too old to know these queries leaves them untouched and is
  // refused.
  GLint major = 0;
  GLint minor = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  glGetIntegerv(GL_MINOR_VERSION, &minor);
  if (major < 3 || (major == 3 && minor < 3)) {
    error = "OpenGL 3.3 is needed, the context offers " + std::to_string(major) + "." +
            std::to_string(minor);
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // Set before Init, which reads the font paths from the options.
  impl->options = options;
  if (!impl->Init(error)) return nullptr;
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined where Impl is complete, as destroying a unique_ptr to it requires.
GlRenderer::~GlRenderer() = default;

// Only stores the size, at least 1 by 1, so a minimised window cannot lead to a zero-sized
// projection. The next Render applies it.
void GlRenderer::SetViewport(int width, int height) {
  impl_->width = std::max(1, width);
  impl_->height = std::max(1, height);
}

int GlRenderer::width() const {
  return impl_->width;
}

int GlRenderer::height() const {
  return impl_->height;
}

// The reference stays the same from frame to frame, and the next Render overwrites what it shows.
const RenderStats& GlRenderer::Stats() const {
  return impl_->stats;
}

// Fills the scene and interface frames for the current size without drawing them or touching the
// statistics.
void GlRenderer::BuildOnly(World& world) {
  Impl& r = *impl_;
  r.sceneBuilder.Build(world, r.width, r.height, r.scene);
  r.uiBuilder.Build(world, r.ui);
}

// Builds and draws one frame into the default framebuffer, leaving the buffer swap to the caller.
void GlRenderer::Render(World& world) {
  Impl& r = *impl_;
  BuildOnly(world);
  r.stats = {};
  glViewport(0, 0, r.width, r.height);
  // A closed depth mask would make the depth clear below do nothing.
  glDepthMask(GL_TRUE);
  const glm::vec3 clear = r.scene.skyHorizon;
  glClearColor(clear.x, clear.y, clear.z, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The order carries the picture: shadows before the shapes that sample them, sky beneath all,
  // effects once depth is filled, vignette on top. Without a camera the horizon colour remains as
  // background.
  if (r.scene.hasCamera) {
    r.DrawShadows();
    r.DrawSky();
    r.DrawShapes();
    r.DrawEffects();
    r.DrawVignette();
  }
  r.DrawInterface();
  glBindVertexArray(0);
  // Set after the passes, which have already counted their own draw calls.
  r.stats.shapes = r.scene.ShapeCount();
  r.stats.shadowCasters = r.scene.ShadowCasterCount();
  r.stats.lineQuads = r.scene.lineQuadCount;
  r.stats.particles = r.scene.particleCount;
  r.stats.uiQuads = r.ui.QuadCount();
  r.stats.glyphs = r.ui.glyphs;
}

// Copies the back buffer into out as RGBA. Call it after Render and before the swap, since the
// back buffer's contents are undefined after that.
bool GlRenderer::ReadPixels(PixelImage& out) {
  const int w = impl_->width;
  const int h = impl_->height;
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  // OpenGL reads rows from the bottom; pictures keep them from the top.
  const size_t row = static_cast<size_t>(w) * 4;
  // Swaps rows from both ends inwards: with 5 rows, 0 trades with 4 and 1 with 3, and the middle
  // one stays.
  for (int y = 0; y < h / 2; ++y)
    std::swap_ranges(out.rgba.begin() + static_cast<ptrdiff_t>(y * row),
                     out.rgba.begin() + static_cast<ptrdiff_t>((y + 1) * row),
                     out.rgba.begin() + static_cast<ptrdiff_t>((h - 1 - y) * row));
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // a window is opaque
  return true;
}

}  // namespace engine
