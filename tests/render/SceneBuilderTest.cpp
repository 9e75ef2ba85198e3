/*
 * Checks the lists that SceneBuilder makes from a world for one frame: shape instances by kind,
 * shadow casters, sun and sky, and the quads of lines and particles. No window or OpenGL is
 * needed, because the tests read the SceneFrame directly. Most tests place objects with the
 * fixture's helpers, change the returned components, call Build and compare the frame. The same
 * builder and frame serve every Build of a test, so a second Build also shows that nothing is left
 * over from the first. The picture test sets up its own world, since its builder needs an
 * ImageStore.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "DemoScenes.h"
#include "engine/backend/ImageStore.h"
#include "engine/backend/SceneBuilder.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderScene.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"

namespace engine::render {
namespace {

// A camera at the origin looking along +Z, and the lists of one frame.
class SceneBuilder_ : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  SceneBuilder builder;
  SceneFrame frame;

  // Leaves the camera without a position or rotation, so the tests can give positions in view
  // space: z is the distance ahead.
  void SetUp() override {
    world.Service<CameraService>().SetScreenSize(540, 960);
    GameObject& cam = world.CreateObject("Camera");
    cam.SetTag("MainCamera");
    cam.AddComponent<Camera>();
  }

  // Returns the component so that a test can change its look or reach its transform. Changes count
  // from the next Build.
  MeshRenderer& Shape(ShapeKind kind, glm::vec3 at, glm::vec3 size = glm::vec3(1.0f)) {
    GameObject& o = world.CreateObject("Shape");
    o.GetTransform().SetPosition(at);
    auto& m = o.AddComponent<MeshRenderer>();
    m.shape = kind;
    m.size = size;
    return m;
  }
  // Tilted by default, so that light and shadow do not run along an axis.
  Light& Sun(LightShadows shadows) {
    GameObject& o = world.CreateObject("Sun");
    o.GetTransform().SetEulerAngles({50, 30, 0});
    auto& l = o.AddComponent<Light>();
    l.shadows = shadows;
    return l;
  }
  // The size has to match SetScreenSize in SetUp, so that the camera and the builder work with the
  // same picture shape.
  void Build() { builder.Build(world, 540, 960, frame); }
  // The lists are indexed by the numeric value of the kind. Tests that write shapes[0] mean boxes.
  size_t Count(ShapeKind kind) const { return frame.shapes[static_cast<size_t>(kind)].size(); }
};

TEST_F(SceneBuilder_, ListsShapesInViewAndCullsTheOthers) {
  Shape(ShapeKind::Box, {0, 0, 5});
  Shape(ShapeKind::Sphere, {0, 0, 8});
  Shape(ShapeKind::Box, {0, 0, -5});    // behind the camera
  Shape(ShapeKind::Box, {200, 0, 5});   // far to the right
  Shape(ShapeKind::Box, {0, 0, 5000});  // beyond the far plane
  Build();
  EXPECT_EQ(Count(ShapeKind::Box), 1u);
  EXPECT_EQ(Count(ShapeKind::Sphere), 1u);
  // The total runs over all kinds: one box and one ball make 2, so none of the three culled boxes
  // slipped into another list.
  EXPECT_EQ(frame.ShapeCount(), 2);
}

TEST_F(SceneBuilder_, AShapeHalfInViewIsKept) {
  // Its centre is just off the left edge, its side still shows.
  Shape(ShapeKind::Box, {-3.4f, 0, 5}, {2, 2, 2});
  Build();
  EXPECT_EQ(Count(ShapeKind::Box), 1u);
}

// There are two ways to hide a shape: its component is disabled or its whole object is inactive.
// The second box stays inactive throughout, so enabling the first one again brings the count to 1
// and not 2.
TEST_F(SceneBuilder_, DisabledShapesAreNotDrawn) {
  MeshRenderer& m = Shape(ShapeKind::Box, {0, 0, 5});
  m.SetEnabled(false);
  Shape(ShapeKind::Box, {1, 0, 5}).GetGameObject().SetActive(false);
  Build();
  EXPECT_EQ(frame.ShapeCount(), 0);
  m.SetEnabled(true);
  Build();
  EXPECT_EQ(frame.ShapeCount(), 1);
}

TEST_F(SceneBuilder_, InstancesCarryPlacementSizeAndLook) {
  MeshRenderer& m = Shape(ShapeKind::Box, {1, 2, 10}, {2, 3, 4});
  m.color = {0.1f, 0.2f, 0.3f, 1.0f};
  m.unlit = true;
  m.receiveShadows = false;
  m.GetTransform().SetLocalScale({2, 1, 1});
  Build();
  ASSERT_EQ(Count(ShapeKind::Box), 1u);
  const ShapeInstance& i = frame.shapes[0][0];
  // Column 3 of the matrix is the position; columns 0 to 2 are the axes, whose lengths are size
  // times scale: 2 x 2, 3 x 1 and 4 x 1.
  EXPECT_EQ(glm::vec3(i.model[3]), glm::vec3(1, 2, 10));
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(i.model[0])), 4.0f);  // size 2 times scale 2
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(i.model[1])), 3.0f);
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(i.model[2])), 4.0f);
  EXPECT_EQ(i.color, m.color);
  // params.z is 1 for an unlit shape and params.w is 0 for one that takes no shadows.
  EXPECT_EQ(i.params.z, 1.0f);
  EXPECT_EQ(i.params.w, 0.0f);
}

// Shapes with a picture carry its id, tiling and offset; one whose picture
// cannot be read is drawn in its colour alone. Solid shapes of one picture
// sit together, so that each picture is one draw.
TEST(SceneBuilderPictures, InstancesCarryThePictureItsTilingAndOffset) {
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  world.Service<ContentFolder>().SetRoot(demo::DataRoot());
  world.Service<CameraService>().SetScreenSize(540, 960);
  GameObject& cam = world.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<Camera>();
  ImageStore images;
  // The builder gets the store by pointer and resolves picture names through it, so the ids in the
  // frame are ids of this store.
  SceneBuilder builder(&images);
  SceneFrame frame;
  const auto shape = [&](float x, const std::string& texture) -> MeshRenderer& {
    GameObject& o = world.CreateObject("Shape");
    o.GetTransform().SetPosition({x, 0.0f, 10.0f});
    auto& m = o.AddComponent<MeshRenderer>();
    m.texture = texture;
    return m;
  };
  // The tiled one as content describes it.
  RegisterRenderComponents();
  // Captures from here on, so that a field which the template loader complains about shows up in
  // the check below.
  LogCapture log;
  const char* kTiled = R"([{ "name": "Track", "position": [-2, 0, 10],
      "components": [ { "type": "MeshRenderer", "fields": {
          "texture": "Art/Weapon_Icon/Icon_Rocket",
          "textureScale": [2, 3], "textureOffset": [0.25, -0.5] } } ] }])";
  EXPECT_EQ(
      world.Service<Templates>().BuildRoots(Json::parse(kTiled), world.GetActiveScene(), "track"),
      0);
  // Checked before the missing picture is asked for, so only the template's own messages count.
  // The streamed text is evaluated only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
  shape(-1.0f, "");
  shape(0.0f, "Art/Weapon_Icon/Icon_Rocket");
  shape(1.0f, "Art/No/Such_Picture");
  builder.Build(world, 540, 960, frame);

  // The helper sets no shape and neither does the template; all four land among the boxes because
  // that is the default kind.
  const auto& boxes = frame.shapes[static_cast<size_t>(ShapeKind::Box)];
  ASSERT_EQ(boxes.size(), 4u);
  // Loading the same name again must give the id the builder already put into the instances, as
  // the comparison below relies on it.
  const int id = images.Load("Art/Weapon_Icon/Icon_Rocket");
  ASSERT_NE(id, ImageStore::kMissing);
  std::vector<int> pictures;
  for (const ShapeInstance& i : boxes) pictures.push_back(i.picture);
  // The two without a picture come first, the empty name and the unreadable one, then the two that
  // share the rocket icon. A new sort order would have to keep equal pictures adjacent.
  EXPECT_EQ(pictures,
            (std::vector<int>{ShapeInstance::kNoPicture, ShapeInstance::kNoPicture, id, id}));
  // Finds an instance by its x, as sorting has changed the order. The result is dereferenced
  // unchecked, so ask only for an x placed above. Exact comparison works because these are small
  // whole numbers.
  const auto at = [&](float x) {
    return *std::find_if(boxes.begin(), boxes.end(),
                         [x](const ShapeInstance& i) { return i.model[3].x == x; });
  };
  // xy holds the tiling and zw the offset. A shape that sets neither gets (1, 1, 0, 0), the whole
  // picture once.
  EXPECT_EQ(at(-2.0f).uvTransform, glm::vec4(2.0f, 3.0f, 0.25f, -0.5f));
  EXPECT_EQ(at(0.0f).uvTransform, glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
  EXPECT_EQ(at(1.0f).picture, ShapeInstance::kNoPicture);
}

TEST_F(SceneBuilder_, CapsulesKeepRoundCapsWhenStretched) {
  MeshRenderer& m = Shape(ShapeKind::Capsule, {0, 0, 6}, {0.5f, 2.0f, 0.5f});
  m.GetTransform().SetLocalScale({1, 2, 1});
  Build();
  ASSERT_EQ(Count(ShapeKind::Capsule), 1u);
  const ShapeInstance& i = frame.shapes[static_cast<size_t>(ShapeKind::Capsule)][0];
  EXPECT_FLOAT_EQ(i.params.x, 0.25f);         // radius: the diameter is not stretched
  EXPECT_FLOAT_EQ(i.params.y, 2.0f - 0.25f);  // half of 4 m, less a cap
  // The stretch must not be in the matrix, or it would flatten the caps into ellipsoids. It
  // travels in params.y instead: height 2 x 2 = 4, half of it 2, less the radius 0.25, gives 1.75.
  EXPECT_FLOAT_EQ(glm::length(glm::vec3(i.model[1])), 1.0f);
}

TEST_F(SceneBuilder_, ACapsuleShorterThanItsWidthBecomesABall) {
  Shape(ShapeKind::Capsule, {0, 0, 6}, {1.0f, 0.4f, 1.0f});
  Build();
  const ShapeInstance& i = frame.shapes[static_cast<size_t>(ShapeKind::Capsule)][0];
  EXPECT_FLOAT_EQ(i.params.x, 0.5f);
  // Half the height less the radius would be 0.2 - 0.5 = -0.3. It is held at 0, which leaves two
  // caps that meet as a ball of radius 0.5.
  EXPECT_FLOAT_EQ(i.params.y, 0.0f);
}

// A zero on one axis of the scale is enough to drop the whole shape, even though the other two
// still have a size.
TEST_F(SceneBuilder_, FlattenedShapesAreSkipped) {
  Shape(ShapeKind::Box, {0, 0, 5}).GetTransform().SetLocalScale({1, 0, 1});
  Build();
  EXPECT_EQ(frame.ShapeCount(), 0);
}

// Walks through three states of one scene: no sun, a sun without shadows, then soft shadows. Only
// in the last may the caster list fill, and then only with the plain box, as the ball opts out and
// the cylinder is unlit.
TEST_F(SceneBuilder_, ShadowCastersNeedASunWithShadows) {
  Shape(ShapeKind::Box, {0, 0, 5});
  Shape(ShapeKind::Sphere, {1, 0, 5}).castShadows = false;
  Shape(ShapeKind::Cylinder, {-1, 0, 5}).unlit = true;  // a glow casts no shadow
  Build();
  EXPECT_FALSE(frame.sun.enabled);
  EXPECT_EQ(frame.ShadowCasterCount(), 0);

  Light& sun = Sun(LightShadows::None);
  Build();
  EXPECT_TRUE(frame.sun.enabled);
  EXPECT_EQ(frame.ShadowCasterCount(), 0);

  sun.shadows = LightShadows::Soft;
  Build();
  EXPECT_EQ(frame.ShadowCasterCount(), 1);
  EXPECT_EQ(frame.shadowCasters[0].size(), 1u);
  // The shadow map's box is a matrix to clip space that holds the caster.
  const glm::vec4 c = frame.sun.shadowViewProjection * glm::vec4(0, 0, 5, 1);
  // After the division by w, clip space runs from -1 to 1, so a caster outside that range would
  // miss the map.
  EXPECT_LE(std::abs(c.x / c.w), 1.0f);
  EXPECT_LE(std::abs(c.y / c.w), 1.0f);
}

TEST_F(SceneBuilder_, TheSunShinesAgainstItsForwardAxis) {
  Light& sun = Sun(LightShadows::Hard);
  sun.GetTransform().SetEulerAngles({90, 0, 0});  // straight down
  sun.color = {1.0f, 0.5f, 0.25f, 1.0f};
  sun.intensity = 2.0f;
  Build();
  // A quarter turn about x swings forward from +Z to -Y. The frame stores the opposite direction,
  // from the ground to the light, hence +1.
  EXPECT_NEAR(frame.sun.towardsLight.y, 1.0f, 1e-5f);
  // Intensity is already multiplied in: (1, 0.5, 0.25) x 2. Whoever reads the frame must not apply
  // it again.
  EXPECT_EQ(frame.sun.color, glm::vec3(2.0f, 1.0f, 0.5f));
  EXPECT_EQ(frame.sun.shadows, LightShadows::Hard);
}

// Each field gets a different value, so a mix-up between sky, equator and ground would show. The
// frame keeps only the three colour channels and drops alpha.
TEST_F(SceneBuilder_, ReadsTheScenesSkyAndAmbientLight) {
  SceneEnvironment& env = world.GetActiveScene().environment;
  env.skyTop = {0.1f, 0.2f, 0.3f, 1};
  env.skyHorizon = {0.4f, 0.5f, 0.6f, 1};
  env.trilight = true;
  env.ambientSky = {1, 0, 0, 1};
  env.ambientEquator = {0, 1, 0, 1};
  env.ambientGround = {0, 0, 1, 1};
  Build();
  EXPECT_EQ(frame.skyTop, glm::vec3(0.1f, 0.2f, 0.3f));
  EXPECT_EQ(frame.skyHorizon, glm::vec3(0.4f, 0.5f, 0.6f));
  EXPECT_TRUE(frame.trilight);
  EXPECT_EQ(frame.ambientSky, glm::vec3(1, 0, 0));
  EXPECT_EQ(frame.ambientEquator, glm::vec3(0, 1, 0));
  EXPECT_EQ(frame.ambientGround, glm::vec3(0, 0, 1));
}

TEST_F(SceneBuilder_, WithoutACameraOnlyTheSkyRemains) {
  world.Destroy(*world.GetActiveScene().Find("Camera"));
  // Runs a frame so that the camera's destruction has taken effect before the build.
  world.Frame();
  // The same place is in view in the other tests, so only the missing camera can keep this box
  // out.
  Shape(ShapeKind::Box, {0, 0, 5});
  Build();
  EXPECT_FALSE(frame.hasCamera);
  EXPECT_EQ(frame.ShapeCount(), 0);
}

TEST_F(SceneBuilder_, ImmediateLinesLastTheirFrameOrTheirSeconds) {
  RenderScene& scene = world.Service<RenderScene>();
  world.Frame();
  scene.DrawLine({0, 0, 5}, {1, 0, 5}, {1, 0, 0, 1});
  // The last arguments are width, seconds and additive blending. The line above gives no seconds
  // and lasts for its frame only.
  scene.DrawLine({0, 1, 5}, {1, 1, 5}, {0, 1, 0, 1}, 0.05f, 0.5f, true);
  Build();
  EXPECT_EQ(frame.lineQuadCount, 2);
  // Each line piece is one quad of four vertices, and the blend decides which list it joins.
  EXPECT_EQ(frame.alphaQuads.size(), 4u);
  EXPECT_EQ(frame.additiveQuads.size(), 4u);
  world.Frame();
  Build();
  EXPECT_EQ(frame.lineQuadCount, 1);  // the half-second one
  // With the frame before, about 0.517 s have passed since the line was drawn, more than its 0.5
  // s.
  world.RunFor(0.5);
  Build();
  EXPECT_EQ(frame.lineQuadCount, 0);
}

TEST_F(SceneBuilder_, RibbonsFaceTheCameraAndRunFromStartToEnd) {
  GameObject& o = world.CreateObject("Line");
  auto& line = o.AddComponent<LineRenderer>();
  line.positions = {{-1, 0, 5}, {0, 0, 5}, {1, 0, 5}};
  line.startWidth = 0.2f;
  line.endWidth = 0.0f;
  line.startColor = {1, 0, 0, 1};
  line.endColor = {0, 0, 1, 1};
  Build();
  // Three points make two pieces of four vertices. In each piece the first two vertices are the
  // start edge and the last two the end edge, so q[0] and q[1] open the line and q[6] and q[7]
  // close it.
  ASSERT_EQ(frame.alphaQuads.size(), 8u);  // two pieces
  const auto& q = frame.alphaQuads;
  // The first piece is 0.2 wide at the start, across the view (along y).
  EXPECT_NEAR(glm::distance(q[0].position, q[1].position), 0.2f, 1e-5f);
  EXPECT_NEAR(std::abs(q[1].position.y - q[0].position.y), 0.2f, 1e-5f);
  EXPECT_NEAR(q[0].position.z, 5.0f, 1e-5f);
  EXPECT_EQ(q[0].color, glm::u8vec4(255, 0, 0, 255));
  // The second piece ends blue and pointed.
  EXPECT_EQ(q[6].color, glm::u8vec4(0, 0, 255, 255));
  // An end width of 0 puts both corners of the last edge on the same spot.
  EXPECT_NEAR(glm::distance(q[6].position, q[7].position), 0.0f, 1e-5f);
}

TEST_F(SceneBuilder_, LinesInTheirObjectsSpaceFollowIt) {
  GameObject& o = world.CreateObject("Line");
  o.GetTransform().SetPosition({0, 0, 5});
  auto& line = o.AddComponent<LineRenderer>();
  line.useWorldSpace = false;
  // Seen from the camera this line runs straight away from it, so there is no clear direction
  // across it. A quad is still expected. Its depths are the local z plus the object's 5: 0 + 5 and
  // 2 + 5.
  line.positions = {{0, 0, 0}, {0, 0, 2}};
  Build();
  ASSERT_EQ(frame.alphaQuads.size(), 4u);
  EXPECT_NEAR(frame.alphaQuads[0].position.z, 5.0f, 1e-5f);
  EXPECT_NEAR(frame.alphaQuads[2].position.z, 7.0f, 1e-5f);
}

TEST_F(SceneBuilder_, ParticlesAreQuadsOfTheirSizeAndBlend) {
  GameObject& o = world.CreateObject("Smoke");
  o.GetTransform().SetPosition({0, 0, 6});
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.startSpeed = 0.0f;
  ps.startSize = 0.5f;
  // No rate and no play on awake, so Emit(3) is the only source of particles and the count is
  // exact. Zero speed keeps them at the object's depth.
  ps.emission.rateOverTime = 0.0f;
  ps.playOnAwake = false;
  ps.Emit(3);
  Build();
  EXPECT_EQ(frame.particleCount, 3);
  // Three particles of four vertices each. With no ParticleRenderer on the object they go to the
  // alpha list.
  ASSERT_EQ(frame.alphaQuads.size(), 12u);
  EXPECT_NEAR(glm::distance(frame.alphaQuads[0].position, frame.alphaQuads[1].position), 0.5f,
              1e-4f);
  EXPECT_NEAR(frame.alphaQuads[0].position.z, 6.0f, 1e-4f);

  o.AddComponent<ParticleRenderer>().blend = ParticleBlend::Additive;
  Build();
  // Build has to empty the lists before it fills them, or the 12 alpha vertices of the first build
  // would still be here.
  EXPECT_TRUE(frame.alphaQuads.empty());
  EXPECT_EQ(frame.additiveQuads.size(), 12u);
}

TEST_F(SceneBuilder_, AWarmFrameReusesItsLists) {
  for (int i = 0; i < 50; ++i) Shape(ShapeKind::Box, {0, 0, 5 + i});
  world.Service<RenderScene>().DrawLine({0, 0, 5}, {1, 0, 5}, {1, 1, 1, 1}, 0.1f, 10.0f);
  Build();
  // An unchanged data pointer shows that the vector kept its storage. Build may therefore clear
  // and refill its lists but not replace them with new ones, or each frame would allocate again.
  const ShapeInstance* boxes = frame.shapes[0].data();
  const FxVertex* quads = frame.alphaQuads.data();
  Build();
  EXPECT_EQ(frame.shapes[0].data(), boxes);
  EXPECT_EQ(frame.alphaQuads.data(), quads);
}

}  // namespace
}  // namespace engine::render
