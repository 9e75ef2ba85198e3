/*
 * Checks that particles meet real physics colliders: a few are emitted straight down at a slab,
 * and the collision messages that arrive are collected as text. Slab() and Flame() each attach a
 * listener writing to the fixture's one shared list, so its contents show who was told and in what
 * order. Virtual time at 0.01 s a frame makes the fall a predictable 5 cm a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"

namespace engine {
namespace {

// Writes "<own object> <- <other object>" for each particle collision heard.
class ParticleEar : public Component, public PhysicsEvents {
  ENGINE_COMPONENT(ParticleEar)
  std::vector<std::string>* heard = nullptr;
  void OnParticleCollision(GameObject& other) override {
    heard->push_back(GetGameObject().GetName() + " <- " + other.GetName());
  }
};

class ParticlePhysics : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(0.01)};
  std::vector<std::string> heard;

  // A 10 x 10 slab whose top is at y = 0.
  GameObject& Slab(std::string name, int layer, bool trigger) {
    auto& o = world.CreateObject(std::move(name));
    o.SetLayer(layer);
    o.GetTransform().SetPosition({0, -0.5f, 0});
    auto& box = o.AddComponent<BoxCollider>(glm::vec3(10, 1, 10));
    box.SetIsTrigger(trigger);
    // The listener dereferences this pointer unchecked, so it must be set before a frame can bring
    // a collision.
    o.AddComponent<ParticleEar>().heard = &heard;
    return o;
  }

  // Drops particles from 1 m up at 5 m/s, dying where they land.
  ParticleSystem& Flame(std::uint32_t mask) {
    auto& o = world.CreateObject("flame");
    o.GetTransform().SetPosition({0, 1, 0});
    o.GetTransform().SetEulerAngles({90, 0, 0});
    o.AddComponent<ParticleEar>().heard = &heard;
    auto& ps = o.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    // The emission rate keeps its default here, so the system must be stopped for Emit() to be the
    // sole source of particles.
    ps.Stop(false);
    ps.shape.type = ParticleShapeType::Point;
    ps.startSpeed = 5.0f;
    ps.startLifetime = 10.0f;
    ps.collision.enabled = true;
    ps.collision.collidesWith = mask;
    ps.collision.lifetimeLoss = 1.0f;
    return ps;
  }
};

TEST_F(ParticlePhysics, AParticleStrikingAColliderIsHeardOnBothSides) {
  Slab("player", 8, false);
  auto& ps = Flame(Layers::MaskOf(8));
  world.Frame();
  ps.Emit(3);
  world.Frames(19);
  EXPECT_TRUE(heard.empty());
  world.Frames(3);
  // 22 frames cover 1.1 m, past the slab's top. Three particles land, yet each side hears once.
  EXPECT_EQ(heard, (std::vector<std::string>{"player <- flame", "flame <- player"}));
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticlePhysics, TriggersAndLayersOutsideTheMaskLetParticlesThrough) {
  Slab("cloud", 8, true);
  Slab("wall", 9, false);
  auto& ps = Flame(Layers::MaskOf(8));
  world.Frame();
  ps.Emit(1);
  world.Frames(40);
  EXPECT_TRUE(heard.empty());
  ASSERT_EQ(ps.particleCount(), 1);
  // 40 frames cover 2 m, from y = 1 to about y = -1, well inside both slabs.
  EXPECT_LT(ps.GetTransform().TransformPoint(ps.Particles().positions[0]).y, -0.5f);
}

}  // namespace
}  // namespace engine
