// The character animation operations: which parameters each sets, and what
// "in a state" means while a cross-fade runs.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLoader.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "game/GameComponents.h"
#include "game/player/CharactorAnimatorController.h"

namespace game {
namespace {

// Floats default to -1, so an operation that writes 0 can be told from one that writes nothing.
// The two states exist for the fade test: is_cover alone moves between them, taking 0.5 s each
// way.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "speed", "type": "float", "default": -1}, {"name": "is_move", "type": "bool"},
    {"name": "is_stopping", "type": "trigger"}, {"name": "is_cover", "type": "bool"},
    {"name": "cover_direction", "type": "float", "default": -1},
    {"name": "cover_height", "type": "float", "default": -1}, {"name": "aim", "type": "bool"},
    {"name": "reload", "type": "trigger"}, {"name": "reload_type", "type": "float", "default": -1},
    {"name": "grenade_cancer", "type": "trigger"}, {"name": "is_throw", "type": "trigger"},
    {"name": "weapon_type", "type": "float", "default": -1}, {"name": "alarm", "type": "bool"},
    {"name": "get_hit", "type": "trigger"}, {"name": "hit_type", "type": "float", "default": -1},
    {"name": "is_recoil", "type": "trigger"}, {"name": "is_holster", "type": "trigger"},
    {"name": "is_equip", "type": "trigger"}, {"name": "lean_out", "type": "bool"}
  ],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "length": 1, "loop": true,
     "transitions": [{"to": "Cover", "conditions": [{"parameter": "is_cover", "mode": "If"}],
                      "duration": 0.5}]},
    {"name": "Cover", "length": 1, "loop": true,
     "transitions": [{"to": "Idle", "conditions": [{"parameter": "is_cover", "mode": "IfNot"}],
                      "duration": 0.5}]}]}]
})";

// Puts an Animator running kController and the controller under test on one model. The world owns
// both, and the raw pointers refer to the latest model.
class CharactorAnimatorControllerTest : public ::testing::Test {
 protected:
  // Also called by hand from the table test. Each call adds another model to the same world and
  // points animator and character at it, leaving the earlier ones behind.
  void SetUp() override {
    RegisterGameComponents();
    engine::GameObject& model = world.CreateObject("Soldier");
    animator =
        &model.AddComponent<engine::Animator>(engine::LoadAnimatorController(kController, "test"));
    character = &model.AddComponent<CharactorAnimatorController>();
  }
  engine::World world{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
  engine::Animator* animator = nullptr;
  CharactorAnimatorController* character = nullptr;
};

// A parameter and the value an operation leaves in it (a trigger: 1 = set).
struct Expect {
  const char* name;
  float value;
};
// One row of the table. Parameters missing from expected are not checked, so a row states what an
// operation must set, not everything it may touch.
struct OperationCase {
  const char* operation;
  std::function<void(CharactorAnimatorController&)> run;
  std::vector<Expect> expected;
};

TEST_F(CharactorAnimatorControllerTest, EachOperationSetsItsParameters) {
  using C = CharactorAnimatorController;
  // Enums arrive in the animator as floats: here Left is 0 and Right is 1, HightCover is 1 and
  // None is 2, Sniper is 2 and Rocket is 4. Note that Cover() without arguments clears is_cover,
  // while the form with height and direction sets it.
  const std::vector<OperationCase> cases = {
      {"Move", [](C& c) { c.Move(0.5f); }, {{"is_cover", 0}, {"speed", 0.5f}, {"is_move", 1}}},
      {"StopMove(true)", [](C& c) { c.StopMove(true); }, {{"is_move", 0}, {"is_stopping", 1}}},
      {"StopMove(false)", [](C& c) { c.StopMove(false); }, {{"is_move", 0}, {"is_stopping", 0}}},
      {"Cover(h, d)",
       [](C& c) { c.Cover(CoverType::None, CoverDirection::Right); },
       {{"is_cover", 1}, {"cover_height", 2}, {"cover_direction", 1}}},
      {"Cover()", [](C& c) { c.Cover(); }, {{"speed", 0}, {"is_cover", 0}}},
      {"Aim(h, d)",
       [](C& c) { c.Aim(true, CoverType::HightCover, CoverDirection::Left); },
       {{"aim", 1}, {"lean_out", 1}, {"cover_height", 1}, {"cover_direction", 0}}},
      {"Aim(w)",
       [](C& c) { c.Aim(true, WeaponType::Rocket); },
       {{"aim", 1}, {"lean_out", 1}, {"weapon_type", 4}}},
      {"Aim", [](C& c) { c.Aim(false); }, {{"aim", 0}, {"weapon_type", -1}}},
      // Aiming rises out of cover (the rifle's scope clears it); ending it
      // sits back down.
      {"Aim(w), then Aim(false)",
       [](C& c) {
         c.Aim(true, WeaponType::Sniper);
         c.Aim(false);
       },
       {{"aim", 0}, {"lean_out", 0}}},
      {"Aim(w), then Aim(false, h, d)",
       [](C& c) {
         // Ending the aim through the overload with cover arguments must lower lean_out just as
         // the short form does.
         c.Aim(true, WeaponType::Sniper);
         c.Aim(false, CoverType::LowCover, CoverDirection::Left);
       },
       {{"aim", 0}, {"lean_out", 0}}},
      {"Reload", [](C& c) { c.Reload(1); }, {{"reload", 1}, {"reload_type", 1}}},
      {"ThrowGrenade",
       [](C& c) { c.ThrowGrenade(CoverDirection::Right); },
       {{"cover_direction", 1}, {"is_throw", 1}, {"aim", 1}}},
      {"CancerGrenade", [](C& c) { c.CancerGrenade(); }, {{"grenade_cancer", 1}}},
      {"Holster", [](C& c) { c.Holster(); }, {{"is_holster", 1}, {"is_equip", 0}}},
      {"Equip", [](C& c) { c.Equip(); }, {{"is_equip", 1}, {"is_holster", 0}}},
      {"GetHit", [](C& c) { c.GetHit(1); }, {{"get_hit", 1}, {"hit_type", 1}}},
      {"Recoil",
       [](C& c) { c.Recoil(WeaponType::Sniper); },
       {{"weapon_type", 2}, {"is_recoil", 1}}},
      {"SetBool", [](C& c) { c.SetBool("alarm", true); }, {{"alarm", 1}}},
  };
  for (const OperationCase& c : cases) {
    // Without this, values left by one row would satisfy or spoil the next, for instance the aim
    // flag that several rows set.
    SetUp();  // a fresh model at the parameters' defaults
    c.run(*character);
    for (const Expect& e : c.expected) {
      // The parameter's declared type decides which getter applies. The index goes straight into
      // the list, so each name in the table must exist in kController.
      const bool isFloat = animator->GetController()
                               ->parameters[static_cast<std::size_t>(
                                   animator->GetController()->FindParameter(e.name))]
                               .type == engine::AnimatorParameterType::Float;
      // Triggers are read as bools. No frame runs between the operation and this read, so a
      // trigger just set has not been consumed.
      const float got =
          isFloat ? animator->GetFloat(e.name) : (animator->GetBool(e.name) ? 1.0f : 0.0f);
      EXPECT_FLOAT_EQ(got, e.value) << c.operation << ": " << e.name;
    }
  }
}

TEST_F(CharactorAnimatorControllerTest, AStateCountsOnlyOnceItsFadeHasSettled) {
  // One frame lets the animator settle in Idle, so that the cover request starts a fade out of a
  // running state.
  world.Frame();
  character->Cover(CoverType::LowCover, CoverDirection::Left);
  // Halfway through the 0.5 s fade. The assertion below stops the test if no fade is running,
  // because the three checks after it would then mean something else.
  world.RunFor(0.25);
  ASSERT_TRUE(animator->IsInTransition(0));
  EXPECT_FALSE(character->IsInState("Idle", 0)) << "being left";
  EXPECT_FALSE(character->IsInState("Cover", 0)) << "still fading in";
  EXPECT_TRUE(character->IsPlayingState("Cover", 0)) << "but playing already";
  // 0.75 s in all, well past the end of the fade.
  world.RunFor(0.5);
  EXPECT_TRUE(character->IsInState("Cover", 0));
  EXPECT_TRUE(character->IsPlayingState("Cover", 0));
  // kController has a single layer, number 0. Asking for one beyond it must answer false instead
  // of failing.
  EXPECT_FALSE(character->IsInState("Cover", 3)) << "no such layer";
}

}  // namespace
}  // namespace game
