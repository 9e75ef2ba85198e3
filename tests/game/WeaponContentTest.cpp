// The weapon templates as the player's hands and the reload find them, and
// the sniper's scope handing the screen to its camera and back.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <fstream>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "game/GameComponents.h"
#include "game/cameras/CameraManager.h"
#include "game/cameras/SniperAimCamera.h"
#include "game/core/LayerConfig.h"
#include "game/data/ContentRoot.h"
#include "game/mission/FightLinks.h"
#include "game/player/MagazinHandle.h"
#include "game/player/PlayerShootController.h"
#include "game/weapons/MachinegunControl.h"
#include "game/weapons/RocketControl.h"
#include "game/weapons/ShotGunControl.h"
#include "game/weapons/SniperControl.h"

namespace game {
namespace {

// The last argument turns parse exceptions off, so a missing or malformed file comes back as a
// discarded value.
nlohmann::json ReadJson(const std::string& relative) {
  std::ifstream in(DefaultContentRoot() / relative);
  return nlohmann::json::parse(in, nullptr, false);
}

// PrintTo is found by gtest when it describes a parameter, so a failure shows the weapon's ID and
// not the raw bytes of the struct.
struct WeaponCase {
  std::string id;
  WeaponType type;
  friend void PrintTo(const WeaponCase& c, std::ostream* os) { *os << c.id; }
};

// Every weapon of the data tables, and the launcher of the rocket points.
std::vector<WeaponCase> AllWeapons() {
  // The list is built while gtest registers the tests, before any fixture or world exists, so the
  // tables are read straight from the content folder.
  std::vector<WeaponCase> cases;
  for (const char* table :
       {"Data/First_SMG_Ingame_Data.json", "Data/First_ShotGun_Ingame_Data.json",
        "Data/First_Sniper_Ingame_Data.json", "Data/First_Machine_Gun_Ingame_Data.json"})
    for (const auto& row : ReadJson(table))
      cases.push_back(
          {row["ID"].get<std::string>(), static_cast<WeaponType>(row["weaponType"].get<int>())});
  cases.push_back({"RocketLauncher", WeaponType::Rocket});
  return cases;
}

// Names the exact class expected for each type. The default covers the SMG, which runs on the base
// class itself, so an SMG template with a derived control would fail the comparison.
const std::type_info& ControlClass(WeaponType type) {
  switch (type) {
    case WeaponType::ShotGun:
      return typeid(ShotGunControl);
    case WeaponType::Sniper:
      return typeid(SniperControl);
    case WeaponType::Machinegun:
      return typeid(MachinegunControl);
    case WeaponType::Rocket:
      return typeid(RocketControl);
    default:
      return typeid(BaseWeaponControl);
  }
}

// Gives a part's place as seen from the root: take the offset, then undo the root's turn. With the
// root at (1, 0, 0) turned 90 degrees about y, a part at (1.5, 0, 0) comes out at (0, 0, 0.5),
// half a unit ahead. Scale is not undone, so lengths stay in world units.
glm::vec3 InRoot(const engine::GameObject& root, const engine::GameObject& part) {
  return glm::inverse(root.GetTransform().rotation()) *
         (part.GetTransform().position() - root.GetTransform().position());
}

// Walks up the parents until it meets the ancestor or runs out. An object counts as under itself,
// and a null object is under nothing.
bool IsUnder(const engine::GameObject* object, const engine::GameObject& ancestor) {
  for (; object; object = object->GetParent())
    if (object == &ancestor) return true;
  return false;
}

class WeaponTemplates : public ::testing::TestWithParam<WeaponCase> {
 protected:
  // The world and its scope are members, so they exist before this body runs. Components, layers
  // and content root are all set here because the tests instantiate templates straight away.
  WeaponTemplates() {
    RegisterGameComponents();
    RegisterGameLayers(world);
    UseContentRoot(world);
  }
  engine::World world;
  // Declared after the world so that it is destroyed first and never outlasts the world it refers
  // to.
  engine::World::Scope scope{world};
};

TEST_P(WeaponTemplates, IsTheRightKindWithItsPartsInPlace) {
  const WeaponCase& c = GetParam();
  engine::GameObject* root = world.Service<engine::Templates>().Instantiate("Weapon/" + c.id);
  ASSERT_NE(root, nullptr);
  const auto* weapon = root->GetComponent<BaseWeaponControl>();
  ASSERT_NE(weapon, nullptr);
  // typeid on the dereferenced pointer gives the object's real class, so a subclass of the
  // expected control does not pass. The assertion above keeps the pointer from being null.
  EXPECT_EQ(typeid(*weapon), ControlClass(c.type));
  EXPECT_EQ(weapon->type, c.type);

  // The barrel runs forward from the hand, which holds the root; the left
  // hand grips ahead of the right but behind the muzzle.
  ASSERT_TRUE(weapon->muzzleTrans);
  ASSERT_TRUE(weapon->leftHandIKTarget);
  const glm::vec3 muzzle = InRoot(*root, *weapon->muzzleTrans);
  const glm::vec3 grip = InRoot(*root, *weapon->leftHandIKTarget);
  // The machine gun is left out of the hand-held limits, but the muzzle must still lie ahead of
  // the grip and on the centre line for every type.
  if (c.type != WeaponType::Machinegun) {
    EXPECT_GT(muzzle.z, 0.3f);
    EXPECT_LT(muzzle.z, 1.3f) << "a gun a man can hold";
    EXPECT_GT(grip.z, 0.0f);
  }
  EXPECT_GT(muzzle.z, grip.z + 0.1f);
  EXPECT_NEAR(muzzle.x, 0.0f, 1e-3f);

  const bool detachable =
      c.type == WeaponType::SMG || c.type == WeaponType::Sniper || c.type == WeaponType::Machinegun;
  // Checks both ways: these three types must have a magazine handle, and the shotgun and rocket
  // launcher must have none.
  EXPECT_EQ(static_cast<bool>(weapon->magazinHandle), detachable);
  if (const MagazinHandle* handle = weapon->magazinHandle.Get()) {
    // The reload puts the magazine back at the handle's origin.
    const engine::GameObject* magazine = handle->goMagazin.Get();
    ASSERT_NE(magazine, nullptr);
    EXPECT_EQ(magazine->GetParent(), &handle->GetGameObject());
    EXPECT_NEAR(glm::length(magazine->GetTransform().localPosition()), 0.0f, 1e-5f);
    std::vector<engine::MeshRenderer*> looks;
    magazine->GetComponentsInChildren(looks, true);
    EXPECT_FALSE(looks.empty()) << "a magazine the reload can be seen to change";
  }
  // Every type but the rocket launcher must have a casing effect, and the launcher must not have
  // one.
  EXPECT_EQ(static_cast<bool>(weapon->casingFx), c.type != WeaponType::Rocket);
  // For other weapons the cast gives null and the block is skipped; the class check above is what
  // makes sure a sniper gets here.
  if (const auto* sniper = dynamic_cast<const SniperControl*>(weapon)) {
    ASSERT_TRUE(sniper->scopeTrans);
    EXPECT_LT(InRoot(*root, *sniper->scopeTrans).z, muzzle.z);
    EXPECT_GT(InRoot(*root, *sniper->scopeTrans).y, muzzle.y) << "the scope sits above the bore";
  }
  if (const auto* rocket = dynamic_cast<const RocketControl*>(weapon)) {
    ASSERT_TRUE(rocket->goRocketProjectile);
    // The projectile has to be part of the launcher's own hierarchy, not an object elsewhere in
    // the world.
    EXPECT_TRUE(IsUnder(rocket->goRocketProjectile.Get(), *root));
  }
  if (const auto* gun = dynamic_cast<const MachinegunControl*>(weapon)) {
    ASSERT_TRUE(gun->gunAssemblyTrans);
    EXPECT_TRUE(IsUnder(gun->muzzleTrans.Get(), *gun->gunAssemblyTrans)) << "the barrel swivels";
  }

  // Shapes only: a collider on the gun would stop its holder's own bullets.
  std::vector<engine::Collider*> colliders;
  root->GetComponentsInChildren(colliders, true);
  EXPECT_TRUE(colliders.empty());

  // Names are gathered from the clip list first, so a sound that a weapon names but the list lacks
  // is reported by name.
  std::set<std::string> catalogue;
  const nlohmann::json clips = ReadJson("Audio/Clips.json");
  for (const auto& clip : clips["clips"]) catalogue.insert(clip["name"].get<std::string>());
  ASSERT_FALSE(weapon->audioClips.empty());
  for (const std::string& clip : weapon->audioClips) EXPECT_TRUE(catalogue.contains(clip)) << clip;
}

// The ID becomes part of the test's name. gtest accepts only letters, digits and underscores there
// and wants each name once, so a table row with a hyphen or a repeated ID breaks the registration.
INSTANTIATE_TEST_SUITE_P(Content, WeaponTemplates, ::testing::ValuesIn(AllWeapons()),
                         [](const ::testing::TestParamInfo<WeaponCase>& param) {
                           return param.param.id;
                         });

// The soldier aiming: every kind he carries points where he faces, upright,
// its muzzle ahead of his hand.
TEST_F(WeaponTemplates, AHeldWeaponPointsWhereTheAimingSoldierFaces) {
  // This test has no parameter although the fixture takes one, so GetParam must not be called
  // here.
  auto& templates = world.Service<engine::Templates>();
  engine::GameObject* soldier = templates.Instantiate("Soldier/Soldier_Rifleman");
  ASSERT_NE(soldier, nullptr);
  auto* animator = soldier->GetComponentInChildren<engine::Animator>();
  ASSERT_NE(animator, nullptr);
  // The path has to match the soldier template bone for bone; a renamed or moved bone gives null
  // and stops the test below.
  engine::Transform* socket = soldier->GetTransform().Find(
      "Model/Hips/Spine/Chest/UpperChest/"
      "RightShoulder/RightUpperArm/"
      "RightLowerArm/RightHand/WeaponSocket");
  ASSERT_NE(socket, nullptr);
  for (const char* id : {"SMG_Harrier", "SG_Trench", "SR_Longshot"}) {
    BaseWeaponControl* weapon = InstantiateWeapon(world, id, &socket->GetGameObject());
    ASSERT_NE(weapon, nullptr) << id;
    animator->SetBool("aim", true);
    // The pose needs time to move into the aim, so the directions are measured only after 30
    // frames.
    for (int i = 0; i < 30; ++i) world.Frame();
    const glm::vec3 grip = weapon->GetTransform().position();
    const glm::vec3 muzzle = weapon->muzzleTrans->GetTransform().position();
    const glm::vec3 along = glm::normalize(muzzle - grip);
    // Both directions have length 1, so the dot product is the cosine of the angle between them:
    // 0.9 allows about 26 degrees off the soldier's facing, and 0.8 below about 37 degrees of
    // tilt.
    EXPECT_GT(glm::dot(along, soldier->GetTransform().forward()), 0.9f) << id;
    EXPECT_GT(glm::dot(weapon->GetTransform().up(), glm::vec3(0, 1, 0)), 0.8f) << id;
    // The weapon stays in the socket, so it is switched off before the next one is put in the same
    // hand.
    weapon->GetGameObject().SetActive(false);
  }
}

// The mission's camera rig and a sniper rifle in front of it.
class SniperScope : public ::testing::Test {
 protected:
  SniperScope() {
    RegisterGameComponents();
    RegisterGameLayers(world);
    UseContentRoot(world);
    auto& templates = world.Service<engine::Templates>();
    world.CreateObject("LayerConfig").AddComponent<LayerConfig>();
    cameras = templates.Instantiate("Camera/MissionCameras");
    engine::GameObject* model = templates.Instantiate("Weapon/SR_Longshot");
    // A fixture constructor cannot use ASSERT, so a missing template leaves a null here and each
    // test checks for it first.
    rifle = model ? model->GetComponent<SniperControl>() : nullptr;
    if (rifle) model->GetTransform().SetPosition({0.3f, 1.4f, 2.0f});
    // One frame runs before any test body, so the tests meet a rig that has already started.
    world.Frame();
  }
  // Steps by the same 0.02 s as the virtual clock below, so RunFor(1.0) is about 50 frames and
  // takes no real waiting.
  void RunFor(double seconds) {
    for (double t = 0.0; t < seconds; t += 0.02) world.Frame();
  }
  // Goes through the CameraManager instance, so it can be called only once the camera rig is up.
  engine::Camera* MainCamera() { return CameraManager::Instance()->mainCamera.Get(); }

  engine::World world{std::make_unique<engine::VirtualClock>(0.02)};
  engine::World::Scope scope{world};
  engine::GameObject* cameras = nullptr;
  SniperControl* rifle = nullptr;
};

TEST_F(SniperScope, RaisingTheScopeGivesItTheScreenAndLoweringItGivesItBack) {
  ASSERT_NE(cameras, nullptr);
  ASSERT_NE(rifle, nullptr);
  IScopeCamera* scopeCamera = FightLinks::Of(world).scope.Get();
  ASSERT_NE(scopeCamera, nullptr) << "the rig plugs its scope camera in";
  EXPECT_FALSE(rifle->IsActiveScope());
  EXPECT_EQ(engine::Camera::Rendering(world), MainCamera());

  // No frame runs before the checks that follow: the change of screen must happen within the call
  // itself.
  rifle->SetActiveScope(true);
  EXPECT_TRUE(rifle->IsActiveScope());
  engine::Camera* rendering = engine::Camera::Rendering(world);
  ASSERT_NE(rendering, nullptr);
  EXPECT_NE(rendering, MainCamera());
  // The camera now drawing is recognised by its SniperAimCamera component, not just by being
  // different from the main one.
  EXPECT_NE(rendering->GetGameObject().GetComponent<SniperAimCamera>(), nullptr);
  // The way into the scope takes time, so parent and position are checked a second later. By then
  // the camera hangs on the rifle's scope and lies within 0.001 of it.
  RunFor(1.0);
  // Settled in the rifle's scope.
  EXPECT_EQ(rendering->GetGameObject().GetParent(), rifle->scopeTrans.Get());
  EXPECT_NEAR(glm::distance(rendering->GetTransform().position(),
                            rifle->scopeTrans->GetTransform().position()),
              0.0f, 1e-3f);

  // Lowering is given 0.7 s before the main camera has to be back and the scope camera inactive.
  rifle->SetActiveScope(false);
  RunFor(0.7);
  EXPECT_FALSE(rifle->IsActiveScope());
  EXPECT_EQ(engine::Camera::Rendering(world), MainCamera());
  EXPECT_FALSE(scopeCamera->IsActive());
}

TEST_F(SniperScope, TheBulletCameraTakesTheScreenFromARaisedScope) {
  ASSERT_NE(rifle, nullptr);
  rifle->SetActiveScope(true);
  // Only 0.2 s, well short of the full second the other test gives the camera to settle, so the
  // bullet camera can cut in early.
  RunFor(0.2);
  IScopeCamera* scopeCamera = FightLinks::Of(world).scope.Get();
  ASSERT_NE(scopeCamera, nullptr);
  // Called on the camera, yet the rifle must report its scope as down too, and both must hold
  // without another frame.
  scopeCamera->HideForBulletCamera();
  EXPECT_FALSE(rifle->IsActiveScope());
  EXPECT_EQ(engine::Camera::Rendering(world), MainCamera());
  // A move into the scope still under way would have had time to finish by now, so the second
  // check would catch it taking the screen again.
  RunFor(1.0);
  EXPECT_EQ(engine::Camera::Rendering(world), MainCamera()) << "no blend left to bring it back";
}

}  // namespace
}  // namespace game
