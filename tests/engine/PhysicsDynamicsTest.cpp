/*
 * Drives rigid bodies through short scenes and compares where they end up, and how fast they move,
 * with values worked out by hand. The fixture owns a world on a virtual clock and a reference to
 * its physics service; its two helpers create the falling and the floating bodies that the tests
 * then push, freeze, put to sleep or teleport. Changes are made between frames and read back after
 * the world has advanced. Tolerances leave room for stepped integration and for contacts settling.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <array>
#include <cmath>

#include "PhysicsTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using physics_support::AddBox;
using physics_support::AddFloor;
using physics_support::AddSphere;
using physics_support::Place;

// One fixed step of 0.02 s per frame.
class PhysicsDynamics : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(0.02)};
  // Must stay below world: members are initialised in declaration order, and this reference is
  // fetched from it.
  PhysicsWorld& physics = world.Service<PhysicsWorld>();

  // The collider is created first and the body added to the same object. Gravity is left on, so
  // the box starts to fall once the world advances.
  Rigidbody& DropBox(const glm::vec3& at, const glm::vec3& size = glm::vec3(1.0f)) {
    BoxCollider& box = AddBox(world, "box", at, size);
    return box.GetGameObject().AddComponent<Rigidbody>();
  }
  // With gravity and angular drag off, a ball's velocity changes only through what the test does
  // to it, which allows tight tolerances.
  Rigidbody& FloatingBall(const glm::vec3& at, float mass = 1.0f) {
    SphereCollider& ball = AddSphere(world, "ball", at, 0.5f);
    Rigidbody& rb = ball.GetGameObject().AddComponent<Rigidbody>();
    rb.SetUseGravity(false);
    rb.SetAngularDrag(0.0f);
    rb.SetMass(mass);
    return rb;
  }
};

TEST_F(PhysicsDynamics, ABoxFallsOntoTheFloorAndComesToRest) {
  AddFloor(world);
  Rigidbody& rb = DropBox({0.3f, 4.0f, -0.2f});
  // Half a second of fall gives about 4.9 m/s and 1.2 m, so the box should be near y = 2.8, still
  // clear of the floor.
  world.RunFor(0.5);
  EXPECT_LT(rb.GetTransform().position().y, 3.0f);  // it is falling
  EXPECT_LT(rb.velocity().y, -3.0f);
  world.RunFor(3.5);
  const glm::vec3 p = rb.GetTransform().position();
  // The floor's top is at y = 0, so a box of side 1 rests with its centre at 0.5.
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
  EXPECT_NEAR(p.x, 0.3f, 0.02f);
  EXPECT_NEAR(p.z, -0.2f, 0.02f);
  EXPECT_LT(glm::length(rb.velocity()), 0.02f);
  EXPECT_LT(glm::length(rb.angularVelocity()), 0.02f);
  // Resting, it stays put.
  world.RunFor(2.0);
  EXPECT_NEAR(rb.GetTransform().position().y, 0.5f, 0.02f);
  EXPECT_TRUE(rb.IsSleeping());
}

TEST_F(PhysicsDynamics, AFreeFallFollowsGravityWhichCanBeChanged) {
  EXPECT_EQ(physics.gravity(), glm::vec3(0, -9.81f, 0));
  Rigidbody& rb = DropBox({0, 100, 0});
  world.RunFor(1.0);
  EXPECT_NEAR(rb.velocity().y, -9.81f, 0.05f);
  // Stepping at 0.02 s can differ from the exact 4.905 m by about 0.1 m after one second, hence
  // the wide tolerance.
  EXPECT_NEAR(rb.GetTransform().position().y, 100.0f - 0.5f * 9.81f, 0.15f);
  // The new gravity replaces the old one but leaves the speed already gained: x grows to 2 while y
  // keeps its -9.81.
  physics.SetGravity({2, 0, 0});
  world.RunFor(1.0);
  EXPECT_NEAR(rb.velocity().x, 2.0f, 0.05f);
  EXPECT_NEAR(rb.velocity().y, -9.81f, 0.05f);
  rb.SetUseGravity(false);
  world.RunFor(1.0);
  EXPECT_NEAR(rb.velocity().x, 2.0f, 0.05f);
}

// One row per mode. For 4 on 2 kg the speeds are 0.04 for Force, 0.08 for Acceleration, 2 for
// Impulse and 4 for VelocityChange: mass divides the first and third, the step length scales the
// first two.
struct ForceCase {
  ForceMode mode;
  float expectedSpeed;  // after one step, for a push of 4 on a body of 2 kg
};

TEST_F(PhysicsDynamics, ForceModesScaleByMassAndStepAsTheirNamesSay) {
  const ForceCase cases[] = {
      {ForceMode::Force, 4.0f / 2.0f * 0.02f},
      {ForceMode::Acceleration, 4.0f * 0.02f},
      {ForceMode::Impulse, 4.0f / 2.0f},
      {ForceMode::VelocityChange, 4.0f},
  };
  world.Frame();
  for (const ForceCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // Balls from earlier rows stay in the world, so the mode's value spaces them 10 apart along z,
    // and they fly off along x without meeting.
    Rigidbody& rb = FloatingBall({0, 0, 10.0f * static_cast<float>(c.mode)}, 2.0f);
    rb.AddForce({4, 0, 0}, c.mode);
    world.Frame();
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f);
    // A force lasts one step only.
    world.Frame();
    EXPECT_NEAR(rb.velocity().x, c.expectedSpeed, 1e-4f);
  }
}

TEST_F(PhysicsDynamics, TorqueAndOffCentreForcesTurnABody) {
  Rigidbody& spun = FloatingBall({0, 0, 0});
  // VelocityChange leaves the inertia out, so the torque's 3 is directly the angular speed
  // expected about y.
  spun.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
  world.Frame();
  EXPECT_NEAR(spun.angularVelocity().y, 3.0f, 1e-3f);
  EXPECT_NEAR(glm::length(spun.velocity()), 0.0f, 1e-5f);

  Rigidbody& pushed = FloatingBall({10, 0, 0});
  // The push acts 0.5 to the right of the centre. Offset cross force is (0.5, 0, 0) x (0, 0, 1) =
  // (0, -0.5, 0), hence the negative turn about y.
  pushed.AddForceAtPosition({0, 0, 1}, {10.5f, 0, 0}, ForceMode::Impulse);
  world.Frame();
  EXPECT_NEAR(pushed.velocity().z, 1.0f, 1e-4f);
  // Pushed forward on its right side, it yaws to the left.
  EXPECT_LT(pushed.angularVelocity().y, -0.1f);
}

// Each ball has a mass of 1, so an impulse equals the speed it gives and the falloff can be read
// straight from the velocities.
TEST_F(PhysicsDynamics, ExplosionsPushAwayWithLinearFalloff) {
  const glm::vec3 centre(0, 0, 0);
  Rigidbody& near = FloatingBall({2, 0, 0});
  Rigidbody& far = FloatingBall({0, 0, -4});
  // At distance 6 this ball is beyond the radius of 5, so it must receive exactly nothing, not a
  // negative push.
  Rigidbody& outside = FloatingBall({0, 6, 0});
  Rigidbody& lifted = FloatingBall({3, 0, 3});
  for (Rigidbody* rb : {&near, &far, &outside})
    rb->AddExplosionForce(10.0f, centre, 5.0f, 0.0f, ForceMode::Impulse);
  lifted.AddExplosionForce(10.0f, centre, 5.0f, 2.0f, ForceMode::Impulse);
  world.Frame();
  // Away from the centre ...
  EXPECT_GT(near.velocity().x, 0.0f);
  // Taking away the x part leaves y and z, so a length of zero means the push ran purely along x.
  EXPECT_NEAR(glm::length(near.velocity() - glm::vec3(near.velocity().x, 0, 0)), 0.0f, 1e-4f);
  EXPECT_LT(far.velocity().z, 0.0f);
  // ... by force * (1 - distance / radius).
  EXPECT_NEAR(glm::length(near.velocity()), 10.0f * (1.0f - 2.0f / 5.0f), 1e-3f);
  // The ball at distance 2 gets 10 * 0.6 = 6, and this one at distance 4 gets 10 * 0.2 = 2.
  EXPECT_NEAR(glm::length(far.velocity()), 10.0f * (1.0f - 4.0f / 5.0f), 1e-3f);
  EXPECT_EQ(outside.velocity(), glm::vec3(0.0f));
  // The upwards modifier tips the push upwards without changing its strength.
  const glm::vec3 v = lifted.velocity();
  EXPECT_GT(v.y, 0.5f);
  // Strength still uses the real distance, sqrt(18) or about 4.24, giving about 1.5. Only the
  // direction is taken as if the centre lay 2 lower, which turns (3, 0, 3) into (3, 2, 3).
  EXPECT_NEAR(glm::length(v), 10.0f * (1.0f - std::sqrt(18.0f) / 5.0f), 1e-3f);
  EXPECT_NEAR(glm::dot(glm::normalize(v), glm::normalize(glm::vec3(3, 2, 3))), 1.0f, 1e-4f);
}

TEST_F(PhysicsDynamics, KinematicBodiesIgnoreForcesAndFollowTheirTransform) {
  AddFloor(world);
  GameObject& platform = AddBox(world, "platform", {0, 1, 0}, {4, 0.5f, 4}).GetGameObject();
  Rigidbody& lift = platform.AddComponent<Rigidbody>();
  lift.SetIsKinematic(true);
  Rigidbody& cargo = DropBox({0, 2.0f, 0}, glm::vec3(0.5f));
  world.RunFor(1.0);
  // The platform's top is at 1 + 0.25 = 1.25, and half the cargo's height adds another 0.25.
  EXPECT_NEAR(cargo.GetTransform().position().y, 1.25f + 0.25f, 0.03f);
  lift.AddForce({0, 1000, 0}, ForceMode::VelocityChange);
  world.Frame();
  EXPECT_NEAR(platform.GetTransform().position().y, 1.0f, 1e-5f);
  // Raise the platform by its transform: it carries the cargo up.
  for (int i = 0; i < 50; ++i) {
    // Small steps of 0.02 amount to 1 m/s, slow enough for the contact to push the cargo along; 50
    // of them raise the platform by 1 m.
    platform.GetTransform().Translate({0, 0.02f, 0}, true);
    world.Frame();
  }
  EXPECT_NEAR(platform.GetTransform().position().y, 2.0f, 1e-4f);
  EXPECT_NEAR(cargo.GetTransform().position().y, 2.5f, 0.05f);
  RaycastHit hit;
  // The ray runs at the platform's new height and meets its side at x = 2, which shows that the
  // collider moved along with the transform.
  ASSERT_TRUE(physics.Raycast({3, 2, 0}, {-1, 0, 0}, 5, hit));
  EXPECT_EQ(hit.rigidbody, &lift);
}

// The two rows differ only in the ignore flag. The colliding row is the control: it shows that
// this box does land when nothing is ignored.
struct LayerCase {
  const char* name;
  bool ignore;
  bool restsOnFloor;
};

TEST_F(PhysicsDynamics, IgnoredLayerPairsDoNotCollide) {
  for (const LayerCase c :
       {LayerCase{"colliding", false, true}, LayerCase{"ignored", true, false}}) {
    SCOPED_TRACE(c.name);
    // A world for each row keeps the layer matrix and the bodies of one case out of the next.
    World local{std::make_unique<VirtualClock>(0.02)};
    PhysicsWorld& p = local.Service<PhysicsWorld>();
    AddFloor(local).GetGameObject().SetLayer(8);
    BoxCollider& box = AddBox(local, "box", {0, 2, 0}, glm::vec3(1.0f));
    box.GetGameObject().SetLayer(9);
    Rigidbody& rb = box.GetGameObject().AddComponent<Rigidbody>();
    p.IgnoreLayerCollision(8, 9, c.ignore);
    // Set as (8, 9) and read as (9, 8): the order of the two layers must not matter.
    EXPECT_EQ(p.GetIgnoreLayerCollision(9, 8), c.ignore);
    local.RunFor(2.0);
    // A landed box is at 0.5, while 2 s of free fall carries an ignored one far below the floor,
    // so 0.4 separates the two clearly.
    EXPECT_EQ(rb.GetTransform().position().y > 0.4f, c.restsOnFloor);
  }
}

TEST_F(PhysicsDynamics, ChangingTheMatrixOrALayerAppliesToPairsThatAlreadyTouch) {
  BoxCollider& floor = AddFloor(world);
  floor.GetGameObject().SetLayer(8);
  Rigidbody& rb = DropBox({0, 0.6f, 0});
  world.RunFor(1.0);
  ASSERT_NEAR(rb.GetTransform().position().y, 0.5f, 0.02f);
  rb.GetGameObject().SetLayer(9);
  physics.IgnoreLayerCollision(8, 9);
  // A body at rest may have gone to sleep, and a sleeping one would stay where it is, so it is
  // woken for the new layer rule to show.
  rb.WakeUp();
  world.RunFor(1.0);
  EXPECT_LT(rb.GetTransform().position().y, -1.0f);

  // Back above the floor, then the floor moves to a layer that collides.
  rb.GetTransform().SetPosition({0, 2, 0});
  // Clears the speed gained while falling through, so that the second drop starts from rest.
  rb.SetVelocity(glm::vec3(0.0f));
  // The box stays on layer 9 and the pair 8 and 9 stays ignored; only the floor's own move brings
  // the contact back.
  floor.GetGameObject().SetLayer(0);
  world.RunFor(2.0);
  EXPECT_NEAR(rb.GetTransform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsDynamics, SleepingBodiesStayStillUntilWokenOrPushed) {
  Rigidbody& rb = FloatingBall({0, 0, 0});
  rb.SetVelocity({1, 0, 0});
  world.Frame();
  rb.Sleep();
  EXPECT_TRUE(rb.IsSleeping());
  // Going to sleep discards the velocity of 1 set above, and the later WakeUp is not expected to
  // bring it back.
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
  const glm::vec3 before = rb.GetTransform().position();
  world.Frames(10);
  EXPECT_EQ(rb.GetTransform().position(), before);
  rb.WakeUp();
  EXPECT_FALSE(rb.IsSleeping());
  rb.Sleep();
  // No WakeUp here: the force itself has to wake the body. Five frames at 1 m/s then carry it
  // about 0.1.
  rb.AddForce({0, 0, 1}, ForceMode::VelocityChange);
  EXPECT_FALSE(rb.IsSleeping());
  world.Frames(5);
  EXPECT_GT(rb.GetTransform().position().z, 0.05f);
}

TEST_F(PhysicsDynamics, ConstraintsFreezeWorldAxes) {
  Rigidbody& rb = DropBox({0, 5, 0});
  rb.SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  // The push asks for x and y alike, but only x is free. After 1 s the body is 1 m along x and
  // still at height 5, with gravity held off by the same constraint.
  rb.AddForce({1, 1, 0}, ForceMode::VelocityChange);
  rb.AddTorque({0, 0, 5}, ForceMode::VelocityChange);
  world.RunFor(1.0);
  EXPECT_NEAR(rb.GetTransform().position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(rb.GetTransform().position().x, 1.0f, 0.03f);
  EXPECT_NEAR(glm::length(rb.angularVelocity()), 0.0f, 1e-5f);
}

TEST_F(PhysicsDynamics, DragSlowsABodyByItsFactorEachStep) {
  Rigidbody& rb = FloatingBall({0, 0, 0});
  rb.SetDrag(2.0f);
  rb.SetVelocity({10, 0, 0});
  world.Frames(10);
  // Each step divides the speed by 1 + 2 * 0.02 = 1.04, so ten steps leave about 6.76. Continuous
  // decay would give 6.70, which the tolerance is tight enough to reject.
  EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * 0.02f), 10.0f), 0.02f);
}

TEST_F(PhysicsDynamics, MovingTheTransformOfADynamicBodyTeleportsIt) {
  AddFloor(world);
  Rigidbody& rb = DropBox({0, 0.6f, 0});
  world.RunFor(3.0);
  // The body must really be asleep here, or the test would not show that moving the transform
  // wakes it.
  ASSERT_TRUE(rb.IsSleeping());
  rb.GetTransform().SetPosition({5, 3, 0});
  world.Frame();
  EXPECT_NEAR(rb.GetTransform().position().x, 5.0f, 1e-4f);
  EXPECT_LT(rb.GetTransform().position().y, 3.0f);  // awake and falling from there
  world.RunFor(2.0);
  EXPECT_NEAR(rb.GetTransform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsDynamics, ChildCollidersFallAsOneBody) {
  AddFloor(world);
  GameObject& dumbbell = Place(world, "dumbbell", {0, 3, 0});
  // The tilt makes one end land first, so the other comes down only if both colliders turn with
  // the one body on the parent.
  dumbbell.GetTransform().SetEulerAngles({0, 0, 20});
  Rigidbody& rb = dumbbell.AddComponent<Rigidbody>();
  for (float x : {-1.0f, 1.0f}) {
    GameObject& end = dumbbell.CreateChild("end");
    end.GetTransform().SetLocalPosition({x, 0, 0});
    end.AddComponent<BoxCollider>(glm::vec3(0.6f));
  }
  world.RunFor(4.0);
  // Both ends lie on the floor; the children kept their places on the body.
  for (int i = 0; i < 2; ++i) {
    const Transform& end = dumbbell.GetChild(i)->GetTransform();
    EXPECT_NEAR(end.position().y, 0.3f, 0.03f);
    EXPECT_NEAR(glm::length(end.localPosition()), 1.0f, 1e-5f);
  }
  EXPECT_NEAR(rb.worldCenterOfMass().y, 0.3f, 0.03f);
  EXPECT_LT(glm::length(rb.velocity()), 0.02f);
}

TEST_F(PhysicsDynamics, InactiveBodiesLeaveTheWorldAndComeBack) {
  Rigidbody& rb = DropBox({0, 10, 0});
  world.RunFor(0.5);
  const float y = rb.GetTransform().position().y;
  rb.GetGameObject().SetActive(false);
  world.RunFor(1.0);
  // Compared exactly: an inactive body must not be moved at all, not even by a rounding error.
  EXPECT_EQ(rb.GetTransform().position().y, y);
  RaycastHit hit;
  EXPECT_FALSE(physics.Raycast({0, 20, 0}, {0, -1, 0}, 30, hit));
  rb.GetGameObject().SetActive(true);
  // No frame runs between activation and this ray, so the collider has to be back in queries at
  // once.
  EXPECT_TRUE(physics.Raycast({0, 20, 0}, {0, -1, 0}, 30, hit));
  world.RunFor(0.5);
  EXPECT_LT(rb.GetTransform().position().y, y - 0.5f);
}

TEST_F(PhysicsDynamics, TurningAKinematicBodyDynamicStartsItFromRest) {
  Rigidbody& rb = DropBox({0, 10, 0});
  rb.SetIsKinematic(true);
  for (int i = 0; i < 10; ++i) {
    // One unit per 0.02 s frame is 50 m/s, a speed that would be plain to see if the body kept it
    // when it turns dynamic.
    rb.GetTransform().Translate({1, 0, 0}, true);  // fast, as animation may move it
    world.Frame();
  }
  EXPECT_NEAR(rb.GetTransform().position().y, 10.0f, 1e-5f);
  rb.SetIsKinematic(false);
  EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
  rb.AddForce({0, 0, 2}, ForceMode::VelocityChange);
  world.Frame();
  EXPECT_NEAR(rb.velocity().x, 0.0f, 1e-4f);
  EXPECT_NEAR(rb.velocity().z, 2.0f, 1e-4f);
  EXPECT_LT(rb.velocity().y, 0.0f);
}

}  // namespace
}  // namespace engine
