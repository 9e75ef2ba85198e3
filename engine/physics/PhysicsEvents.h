#pragma once
// The listener side of physics. A component that wants to hear about
// triggers, collisions or particle hits inherits PhysicsEvents besides
// engine::Component and overrides what it needs:
//
//   class Crate : public engine::Component, public engine::PhysicsEvents {
//     ENGINE_COMPONENT(Crate)
//     void OnCollisionEnter(const engine::Collision& c) override { ... }
//   };
//
// Events are sent after each physics step to every listener on the objects of
// both colliders, and on the object of a collider's rigid body when that is a
// parent. Listeners hear them while disabled too, so that a listener can
// switch itself back on in response. A collider that is disabled, deactivated
// or destroyed drops out of every pending event at once, and its contacts end
// without an exit event. Destroying objects from inside a callback is safe.

namespace engine {

class Collider;
class GameObject;
struct Collision;

class PhysicsEvents {
 public:
  virtual ~PhysicsEvents() = default;

  // Once when `other` starts to overlap a trigger on this side, or this
  // side's trigger starts to overlap `other`; after every later step in which
  // they still overlap, OnTriggerStay; once more when that ends.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  // Once when this side starts touching a solid collider, and once when they
  // part. The exit names the other side only: no contacts, impulse or
  // velocity.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}
  // A particle of the system on `particleSystemObject` struck this object.
  virtual void OnParticleCollision(GameObject& /*particleSystemObject*/) {}
};

// For the particle module: tells the listeners of the struck collider's object
// (and of its rigid body's object) that a particle of `particleSystemObject`
// hit it. Returns how many listeners heard it.
int SendParticleCollision(const Collider& struck, GameObject& particleSystemObject);
// The same for an object struck without a collider at hand.
int SendParticleCollision(GameObject& struck, GameObject& particleSystemObject);

}  // namespace engine
