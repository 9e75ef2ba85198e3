/*
 * Builds a camera rig from JSON and runs one frame, to show that content alone gives a working
 * setup. The text goes through the templates into the active scene, where the test looks up the
 * objects and checks references, enums and nested lists. The frame then lets the brain carry the
 * virtual camera's pose and lens over to the main camera.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraComponents.h"
#include "engine/camera/CameraImpulse.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"

namespace engine {
namespace {

// A mission camera rig as scene content describes it.
constexpr const char* kRig = R"([
  { "name": "Main Camera", "tag": "MainCamera",
    "components": [ { "type": "Camera", "fields": { "fieldOfView": 50 } },
                    { "type": "CameraBrain", "fields": {
                        "defaultBlend": { "style": 0, "time": 0 },
                        "customBlends": [ { "from": "", "to": "CM Dead",
                                            "blend": { "style": 2, "time": 1 } } ],
                        "impulseListener": { "gain": 0.5 } } },
                    { "type": "ImpulseSource", "fields": {
                        "definition": { "shape": 1, "duration": 0.1 },
                        "defaultVelocity": [0, 0.05, -0.01] } } ] },
  { "name": "Pivot", "position": [0, 1.5, 0] },
  { "name": "CM Base",
    "components": [ { "type": "VirtualCamera", "fields": {
        "priority": 12, "follow": "/Pivot", "aim": 0,
        "thirdPersonFollow": { "damping": [0, 0, 0], "shoulderOffset": [0.5, 0, 0],
                               "verticalArmLength": 0.25, "cameraSide": 0.8,
                               "cameraDistance": 2.5 },
        "lens": { "fieldOfView": 60, "nearClipPlane": 0.1 },
        "noise": { "profile": { "rotation": [ [ { "shape": 0, "frequency": 2, "amplitude": 1 } ],
                                              [], [] ] },
                   "amplitudeGain": 0 } } } ] }
])";

TEST(CameraTemplate, ARigBuiltFromContentShowsItsVirtualCamera) {
  // The content names its components by type, so the types must be registered before anything is
  // built.
  RegisterCameraComponents(ComponentRegistry::Instance());
  LogCapture log;
  World world;
  auto& templates = world.Service<Templates>();
  EXPECT_EQ(templates.BuildRoots(Json::parse(kRig), world.GetActiveScene(), "rig"), 0);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();

  GameObject* main = world.GetActiveScene().Find("Main Camera");
  GameObject* rigObject = world.GetActiveScene().Find("CM Base");
  ASSERT_TRUE(main && rigObject);
  auto* brain = main->GetComponent<CameraBrain>();
  auto* rig = rigObject->GetComponent<VirtualCamera>();
  ASSERT_TRUE(brain && rig);
  // The path "/Pivot" in the content has become a reference to the object itself.
  EXPECT_EQ(rig->follow.Get(), world.GetActiveScene().Find("Pivot"));
  EXPECT_EQ(rig->noise.profile.rotation[0].size(), 1u);
  EXPECT_EQ(brain->customBlends.size(), 1u);
  // Enums are written as numbers in the content: style 2 is EaseIn here, and shape 1 below is
  // Recoil.
  EXPECT_EQ(brain->customBlends[0].blend.style, BlendStyle::EaseIn);
  EXPECT_EQ(main->GetComponent<ImpulseSource>()->definition.shape, ImpulseShape::Recoil);

  // One frame is enough to reach the final pose, because the default blend takes no time, the
  // damping is zero and the noise has zero gain. The expected height is the pivot's 1.5 plus the
  // arm's 0.25, and the side is 0.5 * (2 * 0.8 - 1) = 0.3.
  world.Frame();
  EXPECT_EQ(brain->ActiveVirtualCamera(), rig);
  // Side 0.8 of a 0.5 shoulder is 0.3 to the right; arm 0.25 up; 2.5 behind.
  EXPECT_TRUE(glm::all(
      glm::epsilonEqual(main->GetTransform().position(), glm::vec3(0.3f, 1.75f, -2.5f), 1e-4f)));
  // The content gave this camera 50, so 60 shows that the virtual camera's lens replaced it.
  EXPECT_FLOAT_EQ(Camera::Main(world)->fieldOfView, 60.0f);
  EXPECT_FLOAT_EQ(Camera::Main(world)->nearClipPlane, 0.1f);
}

}  // namespace
}  // namespace engine
