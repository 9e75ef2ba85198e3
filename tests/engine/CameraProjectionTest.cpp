/*
 * Checks the camera's conversions between world, viewport and screen, both against worked geometry
 * and against each other. The parameterised fixture poses one tagged camera and runs its tests
 * once per projection, sending points to the screen and back again by ray and by depth. The plain
 * tests build their own worlds to cover the default screen size, the matrices, and the choice of
 * main and rendering camera. Screen and viewport both start at the bottom left, and z carries the
 * depth in front of the camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraService.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Subtracts the part of the offset that runs along the ray and measures what is left. The
// direction must have unit length, or the projected part comes out scaled. The line counts as
// endless both ways, so a point behind the origin can also give 0; callers have to test the side
// separately.
float DistanceToRay(const Ray& ray, const glm::vec3& point) {
  const glm::vec3 along = ray.direction * glm::dot(point - ray.origin, ray.direction);
  return glm::length(point - ray.origin - along);
}

class CameraProjection : public ::testing::TestWithParam<bool> {
 protected:
  // Members are initialised in this order, and the two references point at things created through
  // the world, so the world has to come first.
  World world;
  GameObject& object = world.CreateObject("Main Camera");
  Camera& camera = object.AddComponent<Camera>();

  void SetUp() override {
    object.SetTag("MainCamera");
    // Both lens sizes are set whatever the parameter is, so the two runs differ in this flag
    // alone.
    camera.orthographic = GetParam();
    camera.orthographicSize = 4.0f;
    camera.fieldOfView = 50.0f;
    // A camera at the origin without rotation would let a conversion that ignored the transform
    // pass.
    object.GetTransform().SetPosition({3, 2, -5});
    object.GetTransform().SetEulerAngles({15, 30, 0});
  }
};

TEST_P(CameraProjection, AWorldPointGoesToTheScreenAndItsRayComesBackThroughIt) {
  // The points are given in camera space and must fall on the screen in both projections. In
  // perspective at depth 7, half the view width is 7 * tan(25 degrees) * 1080 / 1920, about 1.84,
  // so an x of 1.5 still fits.
  const glm::vec3 points[] = {
      object.GetTransform().TransformPoint({0, 0, 10}),
      object.GetTransform().TransformPoint({1.5f, -2.0f, 7}),
      object.GetTransform().TransformPoint({-2.0f, 3.0f, 20}),
  };
  for (const glm::vec3& p : points) {
    const glm::vec3 screen = camera.WorldToScreenPoint(p);
    EXPECT_GT(screen.z, 0.0f);
    EXPECT_GE(screen.x, 0.0f);
    EXPECT_LE(screen.x, 1080.0f);
    // The ray gets only x and y, so it fixes a line and not a point. ScreenToWorldPoint below also
    // takes the depth in z and can recover the point itself.
    const Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_LT(DistanceToRay(ray, p), 1e-3f);
    EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f);  // in front, not behind
    EXPECT_TRUE(glm::all(glm::epsilonEqual(camera.ScreenToWorldPoint(screen), p, 1e-3f)));
  }
}

TEST_P(CameraProjection, TheScreenCentreLooksAlongTheCameraAndCornersAreViewportCorners) {
  // Half of the default 1080 by 1920 screen, where the ray must follow the view axis in either
  // projection.
  const Ray centre = camera.ScreenPointToRay({540.0f, 960.0f});
  EXPECT_TRUE(glm::all(glm::epsilonEqual(centre.direction, camera.forward(), 1e-5f)));
  const glm::vec3 p = camera.ViewportToWorldPoint({1.0f, 0.0f, 6.0f});
  const glm::vec3 v = camera.WorldToViewportPoint(p);
  EXPECT_NEAR(v.x, 1.0f, 1e-4f);
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
  EXPECT_NEAR(v.z, 6.0f, 1e-4f);
  // Bottom right is right of and below the view axis.
  const glm::vec3 local = object.GetTransform().InverseTransformPoint(p);
  EXPECT_GT(local.x, 0.0f);
  EXPECT_LT(local.y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Lenses, CameraProjection, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& test) {
                           return test.param ? "Orthographic" : "Perspective";
                         });

TEST(CameraScreen, APortraitPhoneScreenUnlessSetAndTheViewMatchesTheFieldOfView) {
  World world;
  auto& camera = world.CreateObject("cam").AddComponent<Camera>();
  EXPECT_EQ(camera.pixelWidth(), 1080);
  EXPECT_EQ(camera.pixelHeight(), 1920);
  EXPECT_FLOAT_EQ(camera.aspect(), 1080.0f / 1920.0f);

  camera.fieldOfView = 90.0f;
  // The top edge of a 90-degree view at depth d is d above the axis.
  EXPECT_NEAR(camera.WorldToScreenPoint({0, 5, 5}).y, 1920.0f, 1e-2f);
  // A point on the axis lands in the middle column, 1080 / 2 = 540.
  EXPECT_NEAR(camera.WorldToScreenPoint({0, 0, 5}).x, 540.0f, 1e-2f);
  EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f);  // behind the camera

  // The size belongs to the world's service, and a camera that already exists follows the change.
  world.Service<CameraService>().SetScreenSize(1920, 1080);
  EXPECT_FLOAT_EQ(camera.aspect(), 1920.0f / 1080.0f);
  // The field of view is vertical: at 90 degrees, 5 below the axis at depth 5 is still the bottom
  // edge, although the screen is now wide.
  EXPECT_NEAR(camera.WorldToScreenPoint({0, -5, 5}).y, 0.0f, 1e-2f);
  // An aspect set by hand takes precedence over the 1920 / 1080 of the screen.
  camera.SetAspect(1.0f);
  EXPECT_FLOAT_EQ(camera.aspect(), 1.0f);
}

TEST(CameraScreen, TheProjectionMatrixAgreesWithTheViewportConversion) {
  World world;
  auto& object = world.CreateObject("cam");
  auto& camera = object.AddComponent<Camera>();
  object.GetTransform().SetPosition({1, 2, 3});
  object.GetTransform().SetEulerAngles({10, -40, 0});
  for (const bool ortho : {false, true}) {
    camera.orthographic = ortho;
    const glm::vec3 p = object.GetTransform().TransformPoint({2, -1, 12});
    const glm::vec4 clip = camera.ProjectionMatrix() * camera.ViewMatrix() * glm::vec4(p, 1.0f);
    // Dividing by w gives coordinates from -1 to 1 across the view, and halving and adding 0.5
    // maps them to the viewport's 0 to 1, so 0 becomes 0.5.
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const glm::vec3 v = camera.WorldToViewportPoint(p);
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
  }
}

TEST(CameraScreen, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  World world;
  auto& scope = world.CreateObject("scope").AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), nullptr);  // untagged
  auto& mainObject = world.CreateObject("Main Camera");
  mainObject.SetTag("MainCamera");
  auto& main = mainObject.AddComponent<Camera>();
  EXPECT_EQ(Camera::Main(world), &main);
  main.SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  scope.GetGameObject().SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(world), &scope);
  // Both cameras are now tagged and enabled. The scope, created first and enabled throughout,
  // keeps the role.
  main.SetEnabled(true);
  EXPECT_EQ(Camera::Main(world), &scope);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RenderingCamera, TheHighestDepthDrawsTheMainCameraFirstAmongEquals) {
  World world;
  EXPECT_EQ(Camera::Rendering(world), nullptr);
  GameObject& mainObject = world.CreateObject("Main Camera");
  mainObject.SetTag("MainCamera");
  GameObject& other = world.CreateObject("Extra");
  // This camera is added before the main one and has the same depth, so the tie below is settled
  // by the tag and not by the order of adding.
  Camera& extra = other.AddComponent<Camera>();
  Camera& main = mainObject.AddComponent<Camera>();
  EXPECT_EQ(Camera::Rendering(world), &main) << "the main camera wins a tie";
  GameObject& scopeObject = world.CreateObject("Scope");
  Camera& scope = scopeObject.AddComponent<Camera>();
  scope.depth = 1.0f;
  EXPECT_EQ(Camera::Rendering(world), &scope) << "a scope above the main camera";
  EXPECT_EQ(Camera::Main(world), &main) << "the main camera stays the main one";
  // Disabled cameras drop out whatever their depth or tag, which leaves only the extra one.
  scope.SetEnabled(false);
  main.SetEnabled(false);
  EXPECT_EQ(Camera::Rendering(world), &extra) << "the first enabled when the main one is off";
}

}  // namespace
}  // namespace engine
