/*
 * Checks that a tap asked of the VibrationController reaches the haptics service and the trace
 * only while vibration is on. The on/off setting is stored in PlayerPrefs under "vibration", and
 * the controller picks it up from there. The tests read the taps back from a recording haptics
 * service, so no device is needed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/services/OutsideServices.h"
#include "game/core/PlayerPrefs.h"
#include "game/ui/VibrationController.h"

namespace game {
namespace {

class VibrationControllerTest : public ::testing::Test {
 protected:
  // The setting outlives a controller, so it is wiped on both sides of every test. A leftover 0
  // would break the check that vibration is on when never set.
  void SetUp() override { PlayerPrefs::DeleteAll(); }
  void TearDown() override { PlayerPrefs::DeleteAll(); }

  // Runs one frame, so the controller a test receives has already been through its first run.
  VibrationController& Make() {
    auto& controller =
        world.CreateObject("VibrationController").AddComponent<VibrationController>();
    world.Frame();
    return controller;
  }
  std::vector<engine::HapticStrength> Taps() {
    // A cast to a reference throws if the world has some other haptics, so a wrong set-up fails
    // here and not as an empty list.
    auto& haptics = dynamic_cast<engine::RecordingHaptics&>(
        world.Service<engine::OutsideServices>().GetHaptics());
    std::vector<engine::HapticStrength> out;
    for (const auto& tap : haptics.Taps()) out.push_back(tap.strength);
    return out;
  }

  engine::World world{std::make_unique<engine::VirtualClock>()};
};

TEST_F(VibrationControllerTest, TapsOfEachStrengthReachTheHaptics) {
  VibrationController& vibration = Make();
  EXPECT_TRUE(vibration.canVibrate) << "on when never set";
  vibration.PlayLight();
  vibration.PlayMedium();
  vibration.PlayHeavy();
  EXPECT_EQ(Taps(), (std::vector{engine::HapticStrength::Light, engine::HapticStrength::Medium,
                                 engine::HapticStrength::Heavy}));
}

TEST_F(VibrationControllerTest, TheSettingSilencesTapsAndIsKept) {
  VibrationController& vibration = Make();
  vibration.ToggleVibration(false);
  EXPECT_FALSE(vibration.canVibrate);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(PlayerPrefs::GetInt("vibration", -1), 0);
  EXPECT_FALSE(VibrationController::VIBRATION());
  vibration.PlayLight();
  vibration.PlayMedium();
  EXPECT_TRUE(Taps().empty());

  vibration.SetVIBRATION(true);
  EXPECT_EQ(PlayerPrefs::GetInt("vibration", -1), 1);
  vibration.PlayLight();
  // Only the tap made after switching back on appears: the two silenced ones were dropped, not
  // held for later.
  EXPECT_EQ(Taps(), std::vector{engine::HapticStrength::Light});
}

TEST_F(VibrationControllerTest, AStoredOffHoldsFromTheControllersFirstFrame) {
  PlayerPrefs::SetInt("vibration", 0);
  // Built without Make, whose frame would hide what happens to a tap before the first run.
  auto& vibration = world.CreateObject("VibrationController").AddComponent<VibrationController>();
  vibration.PlayMedium();  // before its first run
  world.Frame();
  vibration.PlayMedium();
  EXPECT_FALSE(vibration.canVibrate);
  EXPECT_TRUE(Taps().empty());
}

TEST_F(VibrationControllerTest, EachTapGoesToTheTrace) {
  VibrationController& vibration = Make();
  std::vector<std::string> traced;
  world.GetTrace().SetSink([&](std::string_view kind, const nlohmann::ordered_json& fields) {
    traced.push_back(std::string(kind) + " " + fields.dump());
  });
  vibration.PlayMedium();
  vibration.ToggleVibration(false);
  vibration.PlayMedium();
  // The sink writes to a local vector, while the world lives on until the fixture is destroyed, so
  // it is taken off before the vector goes.
  world.GetTrace().SetSink({});
  // One entry for two calls: the silenced tap leaves no trace, and neither does the toggle.
  EXPECT_EQ(traced, std::vector<std::string>{R"(haptic {"strength":"medium"})"});
}

}  // namespace
}  // namespace game
