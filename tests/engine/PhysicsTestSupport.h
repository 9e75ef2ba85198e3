/*
 * Builds small scenes and records what physics does to them. The builders create a named object,
 * set its position and then attach a collider, returning the collider so that a test can configure
 * it or reach its object. A listener added to such an object turns the callbacks it overrides into
 * text lines, counters and stored collisions, which the test reads after stepping the world.
 * Several listeners may share one log, which then holds their lines in the order the callbacks
 * came.
 */
#pragma once
// Small scene builders shared by the physics tests.

#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_support {

inline engine::GameObject& Place(engine::World& world, const std::string& name,
                                 const glm::vec3& position) {
  engine::GameObject& o = world.CreateObject(name);
  o.GetTransform().SetPosition(position);
  return o;
}

inline engine::BoxCollider& AddBox(engine::World& world, const std::string& name,
                                   const glm::vec3& position, const glm::vec3& size) {
  return Place(world, name, position).AddComponent<engine::BoxCollider>(size);
}

inline engine::SphereCollider& AddSphere(engine::World& world, const std::string& name,
                                         const glm::vec3& position, float radius) {
  return Place(world, name, position).AddComponent<engine::SphereCollider>(radius);
}

// A static floor whose top face is at y = 0.
inline engine::BoxCollider& AddFloor(engine::World& world, float width = 40.0f) {
  // The centre lies half the height below zero: -0.5 + 1.0 / 2 = 0, so an object's y is also its
  // height above the floor.
  return AddBox(world, "floor", {0.0f, -0.5f, 0.0f}, {width, 1.0f, width});
}

// Writes every physics event it hears as "<name>:<event>:<other object>".
class Listener : public engine::Component, public engine::PhysicsEvents {
  ENGINE_COMPONENT(Listener)
  Listener() = default;
  Listener(std::vector<std::string>* into, std::string label) : log(into), name(std::move(label)) {}

  // Borrowed, so the vector must outlive the callbacks. While this is null no text is written, but
  // counters, collisions and hooks still work.
  std::vector<std::string>* log = nullptr;
  std::string name;
  std::vector<engine::Collision> collisions;
  std::function<void(Listener&, engine::Collider&)> onTriggerEnter;
  std::function<void(Listener&, const engine::Collision&)> onCollisionEnter;
  int particleHits = 0;
  // Stays come every step, so they are counted rather than written.
  int triggerStays = 0;
  engine::GameObject* lastParticleSystem = nullptr;

  void OnTriggerEnter(engine::Collider& other) override {
    Write("trigger-enter", other.GetGameObject());
    // The hook runs after the line is written, so anything it logs itself comes later in the log.
    if (onTriggerEnter) onTriggerEnter(*this, other);
  }
  void OnTriggerStay(engine::Collider&) override { ++triggerStays; }
  void OnTriggerExit(engine::Collider& other) override {
    Write("trigger-exit", other.GetGameObject());
  }
  void OnCollisionEnter(const engine::Collision& collision) override {
    // Stored before the hook runs, so the hook already finds this collision at the back of the
    // list.
    collisions.push_back(collision);
    Write("collision-enter", *collision.gameObject);
    if (onCollisionEnter) onCollisionEnter(*this, collision);
  }
  void OnCollisionExit(const engine::Collision& collision) override {
    Write("collision-exit", *collision.gameObject);
  }
  void OnParticleCollision(engine::GameObject& system) override {
    ++particleHits;
    lastParticleSystem = &system;
  }

 private:
  void Write(const char* what, const engine::GameObject& other) {
    // A listener named "zone" that is entered by "body0" writes "zone:trigger-enter:body0".
    if (log) log->push_back(name + ":" + what + ":" + other.GetName());
  }
};

}  // namespace physics_support
