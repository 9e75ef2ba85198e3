/*
 * Delivers particle hits to the listeners among an object's components. The collider overload
 * sends to the collider's own object, then to its body's object if that is a different one, and
 * adds the two counts.
 */
#include "engine/physics/PhysicsEvents.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

int SendParticleCollision(GameObject& struck, GameObject& particleSystemObject) {
  const Handle<GameObject> alive(&struck);
  int heard = 0;
  // A callback may destroy the struck object, so the handle is tested before each access to its
  // component list.
  for (int i = 0; alive && i < struck.ComponentCount(); ++i)
    if (auto* listener = dynamic_cast<PhysicsEvents*>(struck.GetComponentAt(i))) {
      listener->OnParticleCollision(particleSystemObject);
      ++heard;
    }
  return heard;
}

int SendParticleCollision(const Collider& struck, GameObject& particleSystemObject) {
  GameObject& own = struck.GetGameObject();
  Rigidbody* body = struck.attachedRigidbody();
  // Taken before the first send, whose callbacks may destroy the body. After that send, own serves
  // only for an address comparison.
  const Handle<GameObject> bodyObject(body ? &body->GetGameObject() : nullptr);
  int heard = SendParticleCollision(own, particleSystemObject);
  if (GameObject* other = bodyObject.Get(); other && other != &own)
    heard += SendParticleCollision(*other, particleSystemObject);
  return heard;
}

}  // namespace engine
