// Blend states: the weights of their clips by one or two parameters, and
// the pose an animator builds from them.

#include <gtest/gtest.h>

#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Every motion gets clip index 0, because the weight tests look only at where the motions stand,
// not at what they play. The thresholds must be given in rising order, as the loader demands of an
// asset.
AnimatorBlend OneD(std::vector<float> thresholds) {
  AnimatorBlend blend;
  blend.type = AnimatorBlendType::OneD;
  for (float t : thresholds) blend.motions.push_back({0, t, {}});
  return blend;
}

// The threshold stays zero here; a 2D blend is placed by position alone.
AnimatorBlend TwoD(std::vector<glm::vec2> positions) {
  AnimatorBlend blend;
  blend.type = AnimatorBlendType::TwoD;
  for (glm::vec2 p : positions) blend.motions.push_back({0, 0.0f, p});
  return blend;
}

// A failed ASSERT leaves only this helper, not the calling test. It is enough to keep the loop
// from indexing past the shorter vector.
void ExpectWeights(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "motion " << i;
}

// One sample point and the weight expected for each motion, in the order the motions were added.
// Both the 1D and the 2D suites use it.
struct WeightCase {
  float x, y;
  std::vector<float> weights;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WeightCase. A failure then shows the point instead of raw bytes.
void PrintTo(const WeightCase& c, std::ostream* os) {
  *os << "at (" << c.x << ", " << c.y << ")";
}

class AnimBlend1DWeights : public ::testing::TestWithParam<WeightCase> {};

// Aim pitch: down at -60, level at 0, up at 60 degrees.
TEST_P(AnimBlend1DWeights, MixTheTwoNeighbouringThresholdsAndHoldTheEnds) {
  std::vector<float> weights;
  BlendWeights(OneD({-60.0f, 0.0f, 60.0f}), GetParam().x, GetParam().y, weights);
  ExpectWeights(weights, GetParam().weights);
}

// At 15 the point is a quarter of the way from 0 to 60, hence 0.75 level and 0.25 up. NaN and
// minus infinity count as 0 and give the level pose; minus infinity is not held at the lowest
// threshold as -90 is.
INSTANTIATE_TEST_SUITE_P(
    AimPitch, AnimBlend1DWeights,
    ::testing::Values(WeightCase{-90, 0, {1, 0, 0}},  // below the first
                      WeightCase{-60, 0, {1, 0, 0}}, WeightCase{-30, 0, {0.5f, 0.5f, 0}},
                      WeightCase{0, 7, {0, 1, 0}},  // y is not read
                      WeightCase{15, 0, {0, 0.75f, 0.25f}}, WeightCase{60, 0, {0, 0, 1}},
                      WeightCase{200, 0, {0, 0, 1}},  // above the last
                      WeightCase{NAN, 0, {0, 1, 0}}, WeightCase{-INFINITY, 0, {0, 1, 0}}));

class AnimBlend2DWeights : public ::testing::TestWithParam<WeightCase> {};

// A cross of aim poses: level in the middle, left, right, down and up.
TEST_P(AnimBlend2DWeights, WeighEachPoseByHowNearThePointIsToIt) {
  std::vector<float> weights;
  BlendWeights(TwoD({{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}), GetParam().x, GetParam().y,
               weights);
  ExpectWeights(weights, GetParam().weights);
}

// The point (0.5, 0.5) is about 0.71 from level, right and up alike, so each gets a third. In the
// last case the NaN in y counts as 0, which leaves (1, 0), exactly the right pose.
INSTANTIATE_TEST_SUITE_P(
    AimCross, AnimBlend2DWeights,
    ::testing::Values(WeightCase{0, 0, {1, 0, 0, 0, 0}}, WeightCase{-1, 0, {0, 1, 0, 0, 0}},
                      WeightCase{0, 1, {0, 0, 0, 0, 1}},
                      WeightCase{0.5f, 0, {0.5f, 0, 0.5f, 0, 0}},      // halfway to the right
                      WeightCase{0, -0.25f, {0.75f, 0, 0, 0.25f, 0}},  // a quarter down
                      WeightCase{0.5f, 0.5f, {1 / 3.0f, 0, 1 / 3.0f, 0, 1 / 3.0f}},
                      WeightCase{3, 0, {0, 0, 1, 0, 0}},  // beyond the right edge
                      WeightCase{1, NAN, {0, 0, 1, 0, 0}}));

// Checks the rules that hold for any point, where the table above checks exact values. The
// parameterised tests run under the AimCross prefix, so this plain TEST does not clash with their
// fixture.
TEST(AnimBlend2DWeights, AreNeverNegativeAndAlwaysSumToOne) {
  // An uneven set, as an artist might place it.
  const AnimatorBlend blend =
      TwoD({{0, 0}, {-0.8f, 0.1f}, {1.2f, -0.3f}, {0.2f, 1}, {0.4f, -0.9f}});
  std::vector<float> weights;
  // The step of 0.25 is exact in binary, so the loops do reach 3.0 and visit 25 by 25 points, many
  // of them far outside the poses.
  for (float x = -3.0f; x <= 3.0f; x += 0.25f)
    for (float y = -3.0f; y <= 3.0f; y += 0.25f) {
      // The same vector is passed each time, so results left over from the previous point would
      // push the sum above one.
      BlendWeights(blend, x, y, weights);
      float sum = 0.0f;
      for (float w : weights) {
        EXPECT_GE(w, 0.0f) << x << ", " << y;
        EXPECT_LE(w, 1.0f) << x << ", " << y;
        sum += w;
      }
      EXPECT_NEAR(sum, 1.0f, 1e-5f) << x << ", " << y;
    }
}

// Poses that turn the left upper arm about Z (sideways) or X (forwards); the
// right upper arm is animated by no clip.
constexpr const char* kAimController = R"({
  "parameters": [{"name": "aim_yaw", "type": "float"}, {"name": "aim_pitch", "type": "float"}],
  "clips": [
    {"name": "Level", "length": 1, "tracks": [{"bone": "LeftUpperArm", "rotation": [{"t": 0, "euler": [0, 0, 0]}]}]},
    {"name": "Side", "length": 1, "tracks": [{"bone": "LeftUpperArm", "rotation": [{"t": 0, "euler": [0, 0, 90]}]}]},
    {"name": "Up", "length": 1, "tracks": [{"bone": "LeftUpperArm", "rotation": [{"t": 0, "euler": [90, 0, 0]}]}]}],
  "layers": [{"name": "Base", "states": [
    {"name": "Pitch", "loop": true,
     "blend": {"type": "1D", "parameter": "aim_pitch",
               "motions": [{"clip": "Level", "threshold": 0}, {"clip": "Up", "threshold": 1}]}},
    {"name": "Aim", "loop": true,
     "blend": {"type": "2D", "parameterX": "aim_yaw", "parameterY": "aim_pitch",
               "motions": [{"clip": "Level", "position": [0, 0]},
                           {"clip": "Side", "position": [1, 0]},
                           {"clip": "Up", "position": [0, 1]}]}}]}]
})";

// Members are built in order: the log listens before SetUp loads anything, and the world exists
// before the model is created in it. The animator pointer only borrows the component that the
// model holds.
class AnimBlendPose : public ::testing::Test {
 protected:
  void SetUp() override {
    auto controller = LoadAnimatorController(kAimController, "aim");
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with a null
    // animator. The captured log supplies the loader's reason.
    ASSERT_NE(controller, nullptr) << ::testing::PrintToString(log.Texts());
    animator = &model.AddComponent<Animator>(std::move(controller));
  }
  glm::quat Arm() const {
    return model.FindDescendant("LeftUpperArm")->GetTransform().localRotation();
  }
  // The angle between the arm's rotation and a rotation given in degrees.
  float DegreesFrom(const glm::vec3& euler) const {
    // Multiplying by the inverse leaves only the turn that separates the two rotations, so a
    // perfect match gives an angle of zero whatever the axis.
    const glm::quat expected = glm::quat(glm::radians(euler));
    return glm::degrees(glm::angle(glm::inverse(expected) * Arm()));
  }

  LogCapture log;
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  GameObject& model = CreateHumanoid(world, "Soldier");
  Animator* animator = nullptr;
};

// No Play call is needed: Pitch is the first state of a layer that names no default.
TEST_F(AnimBlendPose, A1DBlendTurnsTheArmInProportionToItsParameter) {
  const glm::quat rest = model.FindDescendant("RightUpperArm")->GetTransform().localRotation();
  for (const float pitch : {0.0f, 0.25f, 0.5f, 1.0f, 2.0f}) {
    animator->SetFloat("aim_pitch", pitch);
    world.Frame();
    // A pitch of 0.25 should give 22.5 degrees. The last value, 2, lies beyond the top threshold
    // and must stay at 90.
    EXPECT_NEAR(DegreesFrom({90.0f * std::min(pitch, 1.0f), 0, 0}), 0.0f, 0.05f) << pitch;
  }
  const glm::quat after = model.FindDescendant("RightUpperArm")->GetTransform().localRotation();
  EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(rest) * after)), 0.0f, 0.01f)
      << "a bone no clip animates keeps its pose";
}

TEST_F(AnimBlendPose, A2DBlendShowsEachPoseAtItsPositionAndMixesBetween) {
  animator->Play("Aim");
  animator->SetFloat("aim_yaw", 1.0f);
  world.Frame();
  EXPECT_NEAR(DegreesFrom({0, 0, 90}), 0.0f, 0.05f);
  // Yaw has to go back to 0 first; otherwise the point would be (1, 1), between the side and up
  // poses, not on up.
  animator->SetFloat("aim_yaw", 0.0f);
  animator->SetFloat("aim_pitch", 1.0f);
  world.Frame();
  EXPECT_NEAR(DegreesFrom({90, 0, 0}), 0.0f, 0.05f);
  // Halfway between level and the side pose: half the side turn.
  animator->SetFloat("aim_yaw", 0.5f);
  animator->SetFloat("aim_pitch", 0.0f);
  world.Frame();
  EXPECT_NEAR(DegreesFrom({0, 0, 45}), 0.0f, 0.05f);
}

// The loader turns names into indices: aim_pitch is the second parameter, so 1, and Up is the
// third clip, so 2.
TEST(AnimBlendAsset, ReadsBothKindsOfBlend) {
  const auto c = LoadAnimatorController(kAimController, "aim");
  ASSERT_NE(c, nullptr);
  const AnimatorBlend& pitch = c->layers[0].states[0].blend;
  EXPECT_EQ(pitch.type, AnimatorBlendType::OneD);
  EXPECT_EQ(pitch.parameterX, 1);
  ASSERT_EQ(pitch.motions.size(), 2u);
  EXPECT_EQ(pitch.motions[1].clip, 2);
  EXPECT_EQ(pitch.motions[1].threshold, 1.0f);
  const AnimatorBlend& aim = c->layers[0].states[1].blend;
  EXPECT_EQ(aim.type, AnimatorBlendType::TwoD);
  EXPECT_EQ(aim.parameterX, 0);
  EXPECT_EQ(aim.parameterY, 1);
  ASSERT_EQ(aim.motions.size(), 3u);
  EXPECT_EQ(aim.motions[1].position, glm::vec2(1, 0));
  // A state that blends has no clip of its own, which is stored as -1.
  EXPECT_EQ(c->layers[0].states[0].clip, -1);
}

}  // namespace
}  // namespace engine
