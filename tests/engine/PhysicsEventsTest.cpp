/*
 * Checks which physics events objects hear, in which order and how often. Listener components
 * append lines of the form name:event:other to a shared log; a test moves or drops something,
 * advances the world, then compares the whole log with the lines it expects, so an extra or
 * missing event fails as surely as a wrong one. The fixture supplies the log, a world stepping
 * 0.02 s a frame and a ready-made trigger scene. Later tests change colliders or destroy objects
 * from inside callbacks.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using physics_support::AddBox;
using physics_support::AddFloor;
using physics_support::AddSphere;
using physics_support::Listener;
using physics_support::Place;
using Log = std::vector<std::string>;

class PhysicsEventsTest : public ::testing::Test {
 protected:
  Log log;  // declared first: the world's teardown may still write into it
  World world{std::make_unique<VirtualClock>(0.02)};
  PhysicsWorld& physics = world.Service<PhysicsWorld>();

  // Listeners made here write to the one log, so the order of its lines is the order in which
  // callbacks ran, across objects.
  Listener& Listen(GameObject& object, const std::string& name) {
    return object.AddComponent<Listener>(&log, name);
  }
  // Returns the lines so far and leaves the log empty, so each check covers only what happened
  // since the previous one.
  Log Take() { return std::exchange(log, {}); }

  // A kinematic box carried along x through a trigger at the origin.
  struct Crossing {
    GameObject* trigger;
    GameObject* mover;
  };
  // The zone reaches from -1 to 1 and the mover is 1 wide, so they overlap while the mover's
  // centre is between -1.5 and 1.5. The mover carries the kinematic body because two static
  // colliders would not report each other.
  Crossing MakeCrossing() {
    BoxCollider& zone = AddBox(world, "zone", {0, 0, 0}, glm::vec3(2.0f));
    zone.SetIsTrigger(true);
    Listen(zone.GetGameObject(), "zone");
    BoxCollider& body = AddBox(world, "mover", {-5, 0, 0}, glm::vec3(1.0f));
    body.GetGameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
    Listen(body.GetGameObject(), "mover");
    return {&zone.GetGameObject(), &body.GetGameObject()};
  }
  // Stops early if the object is destroyed on the way.
  void Move(GameObject& object, float from, float to, int frames) {
    // The handle turns false once the object is destroyed, for instance by a callback during
    // Frame, and the loop ends before touching it again.
    const Handle<GameObject> alive(&object);
    for (int i = 1; i <= frames && alive; ++i) {
      // The float product comes before the division, so the fraction is not truncated, and the
      // last frame lands exactly on the target.
      object.GetTransform().SetPosition({from + (to - from) * i / frames, 0, 0});
      world.Frame();
    }
  }
};

TEST_F(PhysicsEventsTest, AKinematicBodyEntersAndLeavesATriggerOnce) {
  Crossing c = MakeCrossing();
  // 25 frames over 5 units move the mover 0.2 at a time, so it cannot jump across the zone between
  // two steps.
  Move(*c.mover, -5, 0, 25);
  EXPECT_EQ(Take(), (Log{"zone:trigger-enter:mover", "mover:trigger-enter:zone"}));
  world.Frames(20);  // resting inside
  // Overlap that merely continues adds nothing to the log; only entering and leaving do.
  EXPECT_TRUE(Take().empty());
  Move(*c.mover, 0, 5, 25);
  EXPECT_EQ(Take(), (Log{"zone:trigger-exit:mover", "mover:trigger-exit:zone"}));
  world.Frames(10);
  EXPECT_TRUE(Take().empty());
}

// The player's kinematic body walks into a pick-up point, and a pick-up
// point is carried onto a standing body: both ways round, enter once, stay
// every step while they overlap, exit once, whichever side is moved by its
// transform.
TEST_F(PhysicsEventsTest, TriggerEnterStayAndExitWhicheverSideMoves) {
  struct Case {
    const char* name;
    bool moveTrigger;
    bool capsule;  // the player's shape rather than a box
  };
  const Case cases[] = {
      {"kinematic box through a static trigger", false, false},
      {"kinematic capsule through a static trigger", false, true},
      {"static trigger over a kinematic box", true, false},
      {"static trigger over a kinematic capsule", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world and log, so objects left over from one cannot add lines to
    // another.
    World here{std::make_unique<VirtualClock>(0.02)};
    Log heard;
    // Whichever side is to move starts at -5 and the other waits at the origin, so both directions
    // use the same slide.
    GameObject& zone = Place(here, "zone", {c.moveTrigger ? -5.0f : 0.0f, 0, 0});
    zone.AddComponent<BoxCollider>(glm::vec3(2.0f)).SetIsTrigger(true);
    Listener& zoneEars = zone.AddComponent<Listener>(&heard, "zone");
    GameObject& player = Place(here, "player", {c.moveTrigger ? 0.0f : -5.0f, 0, 0});
    if (c.capsule)
      player.AddComponent<CapsuleCollider>(0.4f, 1.8f);
    else
      player.AddComponent<BoxCollider>(glm::vec3(1.0f));
    // The body stays on the player in all four cases. When the zone moves, it does so as a static
    // collider without a body.
    player.AddComponent<Rigidbody>().SetIsKinematic(true);
    Listener& playerEars = player.AddComponent<Listener>(&heard, "player");
    GameObject& moved = c.moveTrigger ? zone : player;
    auto slide = [&](float from, float to) {
      for (int i = 1; i <= 25; ++i) {
        moved.GetTransform().SetPosition({from + (to - from) * i / 25.0f, 0, 0});
        here.Frame();
      }
    };
    slide(-5, 0);
    EXPECT_EQ(std::exchange(heard, {}),
              (Log{"zone:trigger-enter:player", "player:trigger-enter:zone"}));
    // Stays have been counted since the overlap began during the slide; clearing them makes the
    // next 20 frames count from zero.
    zoneEars.triggerStays = playerEars.triggerStays = 0;
    here.Frames(20);  // one step a frame, resting inside
    EXPECT_TRUE(heard.empty());
    // A frame is exactly one 0.02 s step, so 20 frames must give 20 stays on each side, with none
    // skipped or doubled.
    EXPECT_EQ(zoneEars.triggerStays, 20);
    EXPECT_EQ(playerEars.triggerStays, 20);
    slide(0, 5);
    EXPECT_EQ(std::exchange(heard, {}),
              (Log{"zone:trigger-exit:player", "player:trigger-exit:zone"}));
    // The way out added stays until the shapes parted. After clearing, a count above zero would
    // mean the pair is still held as overlapping.
    zoneEars.triggerStays = 0;
    here.Frames(10);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(zoneEars.triggerStays, 0);
  }
}

TEST_F(PhysicsEventsTest, TriggerEnterComesWhenTheShapesBeginToOverlap) {
  Crossing c = MakeCrossing();
  // The shapes meet when the mover's centre passes x = -1.5.
  Move(*c.mover, -5, -1.6f, 10);
  EXPECT_TRUE(Take().empty());
  // One frame takes the shapes from a gap of 0.1 to an overlap of 0.1, and that frame must already
  // bring both enter lines, one for each side.
  Move(*c.mover, -1.6f, -1.4f, 1);
  EXPECT_EQ(Take().size(), 2u);
}

// Neither object has a Rigidbody. The wall ends up right inside the zone, yet the pair is not
// reported.
TEST_F(PhysicsEventsTest, StaticCollidersAloneNeverTrigger) {
  BoxCollider& zone = AddBox(world, "zone", {0, 0, 0}, glm::vec3(2.0f));
  zone.SetIsTrigger(true);
  Listen(zone.GetGameObject(), "zone");
  BoxCollider& wall = AddBox(world, "wall", {-5, 0, 0}, glm::vec3(1.0f));
  Move(wall.GetGameObject(), -5, 0, 10);
  world.Frames(5);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsEventsTest, IgnoredLayersDoNotTrigger) {
  Crossing c = MakeCrossing();
  c.trigger->SetLayer(8);
  c.mover->SetLayer(9);
  // Set before the mover sets out, so the pair is already ignored when the shapes first overlap.
  physics.IgnoreLayerCollision(8, 9);
  Move(*c.mover, -5, 0, 10);
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsEventsTest, ACollisionEnterComesOnceForAFallingBox) {
  BoxCollider& floor = AddFloor(world);
  Listener& floorEars = Listen(floor.GetGameObject(), "floor");
  BoxCollider& box = AddBox(world, "box", {0, 2.0f, 0}, glm::vec3(1.0f));
  Rigidbody& rb = box.GetGameObject().AddComponent<Rigidbody>();
  Listener& boxEars = Listen(box.GetGameObject(), "box");
  world.RunFor(4.0);
  EXPECT_EQ(Take(), (Log{"floor:collision-enter:box", "box:collision-enter:floor"}));

  ASSERT_EQ(boxEars.collisions.size(), 1u);
  const Collision& hit = boxEars.collisions[0];
  // Each side is told about the other: the box receives the floor's collider and object, and a
  // null rigidbody because the floor has no body.
  EXPECT_EQ(hit.collider, &floor);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_EQ(hit.gameObject, &floor.GetGameObject());
  // It met the floor at about sqrt(2 g h) for a drop of 1.5 m; the floor,
  // standing still, comes at the box from below.
  const float speed = std::sqrt(2.0f * 9.81f * 1.5f);
  // Relative velocity is the other's minus one's own: 0 - (-5.4) = +5.4 for the box. The floor
  // sees the same meeting with the sign turned round.
  EXPECT_NEAR(hit.relativeVelocity.y, speed, 0.4f);
  EXPECT_NEAR(hit.relativeVelocity.x, 0.0f, 1e-3f);
  ASSERT_GE(hit.contactCount, 1);
  for (int i = 0; i < hit.contactCount; ++i) {
    EXPECT_NEAR(hit.contacts[i].point.y, 0.0f, 0.05f);
    EXPECT_NEAR(hit.contacts[i].normal.y, 1.0f, 1e-3f);  // from the floor towards the box
  }
  // The impulse is the one acting on the listener's own side, so the falling box is pushed
  // upwards.
  EXPECT_GT(hit.impulse.y, 0.0f);

  ASSERT_EQ(floorEars.collisions.size(), 1u);
  const Collision& seen = floorEars.collisions[0];
  EXPECT_EQ(seen.collider, &box);
  EXPECT_EQ(seen.rigidbody, &rb);
  EXPECT_NEAR(seen.relativeVelocity.y, -speed, 0.4f);
  // The normal is mirrored as well: it points from the box down towards the floor that hears the
  // event.
  EXPECT_NEAR(seen.contacts[0].normal.y, -1.0f, 1e-3f);
}

// A box lands on a kinematic platform, which is then pulled away from under
// it by its transform: the two part, and both hear it once.
TEST_F(PhysicsEventsTest, BodiesThatTouchAndPartHearEnterAndExit) {
  // Centred at -0.5 and 1 thick, so its top is at y = 0 and the box falls 1 m before landing.
  BoxCollider& platform = AddBox(world, "platform", {0, -0.5f, 0}, {4.0f, 1.0f, 4.0f});
  platform.GetGameObject().AddComponent<Rigidbody>().SetIsKinematic(true);
  Listen(platform.GetGameObject(), "platform");
  BoxCollider& box = AddBox(world, "box", {0, 1.5f, 0}, glm::vec3(1.0f));
  box.GetGameObject().AddComponent<Rigidbody>();
  Listen(box.GetGameObject(), "box");
  world.RunFor(2.0);
  EXPECT_EQ(Take(), (Log{"platform:collision-enter:box", "box:collision-enter:platform"}));
  // The platform is 4 wide, so a jump of 10 along x takes it wholly out from under the box in one
  // step.
  platform.GetTransform().SetPosition({10, -0.5f, 0});
  world.Frames(5);
  EXPECT_EQ(Take(), (Log{"platform:collision-exit:box", "box:collision-exit:platform"}));
  world.Frames(20);  // falling free
  EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsEventsTest, ChildCollidersTellTheirOwnObjectAndTheBodys) {
  AddFloor(world);
  GameObject& root = Place(world, "root", {0, 1.5f, 0});
  root.AddComponent<Rigidbody>();
  Listen(root, "root");
  GameObject& foot = root.CreateChild("foot");
  foot.AddComponent<SphereCollider>(0.5f);
  Listen(foot, "foot");
  world.RunFor(2.0);
  // One contact yields two lines: first the object holding the collider, then the object holding
  // the body. The floor has no listener and so adds no line.
  EXPECT_EQ(Take(), (Log{"foot:collision-enter:floor", "root:collision-enter:floor"}));
}

TEST_F(PhysicsEventsTest, ATriggerOnAFallingBodyReportsWhatItReachesAndStopsNothing) {
  AddFloor(world);
  GameObject& crate = Place(world, "crate", {0, 3, 0});
  crate.AddComponent<BoxCollider>(glm::vec3(1.0f));
  Rigidbody& rb = crate.AddComponent<Rigidbody>();
  Listen(crate, "crate");
  GameObject& reach = crate.CreateChild("reach");
  // The sensor is on the child, but the only listener is on the crate. It hears the trigger
  // because the child's collider belongs to the crate's body.
  reach.AddComponent<SphereCollider>(1.5f).SetIsTrigger(true);
  EXPECT_EQ(reach.GetComponent<SphereCollider>()->attachedRigidbody(), &rb);
  world.RunFor(3.0);
  // The sensor meets the floor first, then the box lands on its own shape.
  EXPECT_EQ(Take(), (Log{"crate:trigger-enter:floor", "crate:collision-enter:floor"}));
  // At 0.5 the crate rests on its own box. Had the sensor of radius 1.5 been solid, it would have
  // held the crate up at 1.5.
  EXPECT_NEAR(crate.GetTransform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsEventsTest, ListenersHearEventsWhileDisabled) {
  Crossing c = MakeCrossing();
  // Disabling the listener component does not silence it; the zone's line is still expected, and
  // first as usual.
  c.trigger->GetComponent<Listener>()->SetEnabled(false);
  Move(*c.mover, -5, 0, 10);
  EXPECT_EQ(Take(), (Log{"zone:trigger-enter:mover", "mover:trigger-enter:zone"}));
}

TEST_F(PhysicsEventsTest, ADisabledColliderLeavesWithoutAnExitAndReentersWhenEnabled) {
  Crossing c = MakeCrossing();
  Move(*c.mover, -5, 0, 10);
  // Drops the enter lines from moving in, leaving the log empty for the check after the collider
  // is disabled.
  Take();
  BoxCollider& moverBox = *c.mover->GetComponent<BoxCollider>();
  moverBox.SetEnabled(false);
  world.Frames(5);
  EXPECT_TRUE(Take().empty());
  moverBox.SetEnabled(true);
  world.Frames(2);
  // The mover never left the origin. Disabling made the pair be forgotten, so enabling it counts
  // as a new entry.
  EXPECT_EQ(Take(), (Log{"zone:trigger-enter:mover", "mover:trigger-enter:zone"}));
}

TEST_F(PhysicsEventsTest, DestroyingInsideACallbackIsSafe) {
  Crossing c = MakeCrossing();
  Listener& ears = *c.trigger->GetComponent<Listener>();
  // The zone's handler destroys both objects while the event is being delivered. The mover still
  // hears its own enter afterwards, so Destroy must not take the objects away in the middle of
  // delivery.
  ears.onTriggerEnter = [&](Listener& self, Collider& other) {
    self.GetWorld().Destroy(other.GetGameObject());
    self.GetWorld().Destroy(self.GetGameObject());
  };
  Move(*c.mover, -5, 0, 10);
  world.Frames(5);
  EXPECT_EQ(Take(), (Log{"zone:trigger-enter:mover", "mover:trigger-enter:zone"}));
  RaycastHit hit;
  // The ray crosses the whole stretch from -10 to 10 where both objects stood, so a collider left
  // behind in the physics world would be hit.
  EXPECT_FALSE(physics.Raycast({-10, 0, 0}, {1, 0, 0}, 20, hit));
  EXPECT_EQ(world.GetActiveScene().RootCount(), 0);
}

TEST_F(PhysicsEventsTest, AColliderSwitchedOffInACallbackIsInNoLaterCallback) {
  BoxCollider& floor = AddFloor(world);
  Listen(floor.GetGameObject(), "floor");
  BoxCollider& box = AddBox(world, "box", {0, 1.0f, 0}, glm::vec3(1.0f));
  box.GetGameObject().AddComponent<Rigidbody>();
  Listener& first = Listen(box.GetGameObject(), "first");
  Listen(box.GetGameObject(), "second");
  // Two listeners sit on the box. The first switches off the floor's collider, so the second must
  // not be called with it, and no line from it appears below.
  first.onCollisionEnter = [&](Listener&, const Collision& c) { c.collider->SetEnabled(false); };
  world.RunFor(1.0);
  EXPECT_EQ(Take(), (Log{"floor:collision-enter:box", "first:collision-enter:floor"}));
  EXPECT_LT(box.GetTransform().position().y, 0.0f);  // the floor is gone
}

TEST_F(PhysicsEventsTest, ParticleCollisionsReachTheStruckObjectAndItsBody) {
  GameObject& flame = Place(world, "flame", {0, 0, 0});
  GameObject& root = Place(world, "soldier", {0, 0, 5});
  root.AddComponent<Rigidbody>().SetIsKinematic(true);
  Listener& rootEars = Listen(root, "soldier");
  GameObject& arm = root.CreateChild("arm");
  SphereCollider& armCollider = arm.AddComponent<SphereCollider>(0.2f);
  Listener& armEars = Listen(arm, "arm");
  // The return value is the number of listeners reached: the arm that was struck and the soldier
  // whose body it belongs to.
  EXPECT_EQ(SendParticleCollision(armCollider, flame), 2);
  EXPECT_EQ(armEars.particleHits, 1);
  EXPECT_EQ(rootEars.particleHits, 1);
  EXPECT_EQ(armEars.lastParticleSystem, &flame);
  // Given an object instead of a collider, the call reaches the soldier alone, and the arm below
  // it is left out.
  EXPECT_EQ(SendParticleCollision(root, flame), 1);
  EXPECT_EQ(rootEars.particleHits, 2);
  // The flame has no listener, so nothing is reached and the count is 0.
  EXPECT_EQ(SendParticleCollision(flame, flame), 0);
}

}  // namespace
}  // namespace engine
