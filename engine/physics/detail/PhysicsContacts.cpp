// Contacts after a step: the touching pairs Bullet found, the enters and
// exits they make against the last step's pairs, and their delivery to the
// listeners.

#include "engine/physics/detail/PhysicsImpl.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsEvents.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/BulletConvert.h"

namespace engine::physics_detail {
namespace {

// Contact points closer than this count as touching. Bullet keeps points up
// to 2 cm apart in its manifolds; a centimetre is the usual contact offset.
constexpr float kTouchDistance = 0.01f;

// The collider a contact point belongs to on one side of a manifold.
ColliderEntry* ColliderOf(const ObjectTag& tag, int index) {
  // Static colliders and triggers have one collider per object, so the point's index is not
  // needed.
  if (tag.kind != ObjectKind::Body) return tag.collider;
  if (tag.body->single) return tag.body->single;
  const btCompoundShape* compound = tag.body->compound.get();
  if (!compound) return nullptr;
  const int n = compound->getNumChildShapes();
  if (n == 0) return nullptr;
  // An index that names no child falls back to the first: with three children, 2 picks the third,
  // while -1 or 3 picks child 0.
  if (index < 0 || index >= n) index = 0;
  return static_cast<ColliderEntry*>(compound->getChildShape(index)->getUserPointer());
}

// Velocity of the body a collider belongs to at a world point, as it was
// before the step.
glm::vec3 VelocityAt(const ColliderEntry& e, const btVector3& point) {
  // A trigger counts as still even when it rides on a moving body.
  if (!e.body || e.isTrigger || !e.body->inWorld) return glm::vec3(0.0f);
  const BodyEntry& b = *e.body;
  // Linear velocity plus spin times the arm from the centre of mass. A spin of (0, 2, 0) at a
  // point 1 m along x adds (0, 0, -2).
  return ToGlm(b.preLinear + b.preAngular.cross(point - b.preCenter));
}

// The entry itself can always be read because the pool keeps it. A null collider shows that it is
// free, a different serial that it has been reused.
bool Alive(const ColliderEntry* e, std::uint64_t serial) {
  return e && e->collider && e->serial == serial;
}

// Orders by serial, which stays fixed while a collider is registered, so this step's list and the
// last one sort alike and can be merged.
bool KeyLess(const ContactPair& a, const ContactPair& b) {
  return a.loSerial != b.loSerial ? a.loSerial < b.loSerial : a.hiSerial < b.hiSerial;
}
bool SameKey(const ContactPair& a, const ContactPair& b) {
  return a.loSerial == b.loSerial && a.hiSerial == b.hiSerial;
}

}  // namespace

void PhysicsImpl::CollectContacts() {
  current_.clear();
  const int manifolds = dispatcher_->getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const auto* t0 = static_cast<const ObjectTag*>(m->getBody0()->getUserPointer());
    const auto* t1 = static_cast<const ObjectTag*>(m->getBody1()->getUserPointer());
    if (!t0 || !t1) continue;
    for (int k = 0; k < points; ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      // Overlap gives a negative distance and passes. A pair whose points are all farther apart
      // than this counts as separated, even though its manifold still exists.
      if (pt.getDistance() > kTouchDistance) continue;
      ColliderEntry* c0 = ColliderOf(*t0, pt.m_index0);
      ColliderEntry* c1 = ColliderOf(*t1, pt.m_index1);
      if (!c0 || !c1 || c0 == c1 || !c0->collider || !c1->collider) continue;
      // The broadphase compares masks for whole objects, and a body's mask covers all its
      // colliders, so the two colliders actually involved are checked here.
      if (!LayersTouch(c0->layer, c1->layer)) continue;
      // The lower serial is always lo, whichever way round Bullet holds the pair: serials 7 and 3
      // give lo 3 and hi 7. Without this, one pair could have two keys.
      const bool zeroIsLo = c0->serial < c1->serial;
      ColliderEntry* lo = zeroIsLo ? c0 : c1;
      ColliderEntry* hi = zeroIsLo ? c1 : c0;
      // Bullet's normal points from body 1 to body 0.
      const btVector3 towardsLo = zeroIsLo ? pt.m_normalWorldOnB : -pt.m_normalWorldOnB;
      const btVector3 where = (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f;
      ContactPair pair;
      pair.loSerial = lo->serial;
      pair.hiSerial = hi->serial;
      pair.lo = lo;
      pair.hi = hi;
      pair.trigger = lo->isTrigger || hi->isTrigger;
      pair.count = 1;
      pair.contacts[0] = {ToGlm(where), ToGlm(towardsLo), pt.getDistance()};
      // Only the impulse along the normal is counted; friction is not included.
      pair.impulse = ToGlm(towardsLo * pt.getAppliedImpulse());
      pair.relativeVelocity = VelocityAt(*hi, where) - VelocityAt(*lo, where);
      current_.push_back(pair);
    }
  }
  // Each point made a pair of its own above; sorting brings those with the same key together so
  // that one pass can merge them in place.
  std::sort(current_.begin(), current_.end(), KeyLess);
  size_t out = 0;
  for (size_t i = 0; i < current_.size(); ++i) {
    if (out > 0 && SameKey(current_[out - 1], current_[i])) {
      ContactPair& into = current_[out - 1];
      // Points beyond the fourth are dropped but their impulse still counts: six points give a
      // count of 4 and the sum of six impulses. The relative velocity stays that of the first
      // point.
      if (into.count < static_cast<int>(into.contacts.size()))
        into.contacts[static_cast<size_t>(into.count++)] = current_[i].contacts[0];
      into.impulse += current_[i].impulse;
      continue;
    }
    current_[out++] = current_[i];
  }
  current_.resize(out);

  // New pairs enter, vanished pairs exit, trigger pairs that go on stay:
  // exits first, then trigger enters and stays, then collision enters.
  events_.clear();
  // Each pass walks both sorted lists in step and picks out only its own kinds of event, which
  // gives the order without sorting the events.
  for (int pass = 0; pass < 3; ++pass) {
    size_t i = 0, j = 0;
    while (i < current_.size() || j < previous_.size()) {
      // The smaller key is found in one list only. With current {1-2, 2-5} and previous {1-2,
      // 3-4}, 1-2 goes on, 2-5 enters and 3-4 exits.
      const bool takeCurrent =
          j >= previous_.size() || (i < current_.size() && KeyLess(current_[i], previous_[j]));
      const bool takePrevious =
          i >= current_.size() || (j < previous_.size() && KeyLess(previous_[j], current_[i]));
      if (takeCurrent) {
        const ContactPair& p = current_[i++];
        if (pass == 1 && p.trigger) events_.push_back({EventKind::TriggerEnter, p});
        if (pass == 2 && !p.trigger) events_.push_back({EventKind::CollisionEnter, p});
      } else if (takePrevious) {
        const ContactPair& p = previous_[j++];
        if (pass == 0)
          events_.push_back({p.trigger ? EventKind::TriggerExit : EventKind::CollisionExit, p});
      } else {
        // Equal keys: both lists advance. A collision that goes on makes no event.
        const ContactPair& p = current_[i++];
        ++j;
        if (pass == 1 && p.trigger) events_.push_back({EventKind::TriggerStay, p});
      }
    }
  }
  // This step's pairs become the baseline for the next. The events hold copies, so the swap does
  // not disturb them.
  std::swap(current_, previous_);
}

namespace {

// Calls `call` on every listener of the object, stopping when the object or
// the other collider goes away meanwhile.
template <typename Call>
void ForEachListener(GameObject& object, const ColliderEntry* other, std::uint64_t otherSerial,
                     Call&& call) {
  const Handle<GameObject> alive(&object);
  // The count is read on each turn because a listener may add or remove components.
  for (int i = 0; alive && i < object.ComponentCount(); ++i) {
    if (other && !Alive(other, otherSerial)) return;
    if (auto* listener = dynamic_cast<PhysicsEvents*>(object.GetComponentAt(i))) call(*listener);
  }
}

}  // namespace

void PhysicsImpl::DeliverSide(const PendingEvent& event, bool toLo) {
  const ContactPair& p = event.pair;
  ColliderEntry* self = toLo ? p.lo : p.hi;
  ColliderEntry* other = toLo ? p.hi : p.lo;
  const std::uint64_t selfSerial = toLo ? p.loSerial : p.hiSerial;
  const std::uint64_t otherSerial = toLo ? p.hiSerial : p.loSerial;
  // If either collider has gone, neither side hears of the event, exits included.
  if (!Alive(self, selfSerial) || !Alive(other, otherSerial)) return;
  GameObject* objects[2] = {&self->collider->GetGameObject(), nullptr};
  // The body's object is a second target only when it differs from the collider's, so its
  // listeners are not called twice.
  if (self->body && &self->body->rb->GetGameObject() != objects[0])
    objects[1] = &self->body->rb->GetGameObject();
  // Listeners on the first object may destroy the second; the handle reveals that before the raw
  // pointer is used.
  const Handle<GameObject> second(objects[1]);
  Collision collision;
  if (event.kind == EventKind::CollisionEnter || event.kind == EventKind::CollisionExit) {
    collision.collider = other->collider;
    collision.rigidbody = other->body ? other->body->rb : nullptr;
    collision.gameObject = &other->collider->GetGameObject();
  }
  if (event.kind == EventKind::CollisionEnter) {
    // Vectors are stored as lo sees them. A normal of (0, 1, 0) for lo reaches hi as (0, -1, 0),
    // and impulse and velocity flip likewise. An exit carries none of these.
    const float sign = toLo ? 1.0f : -1.0f;
    collision.relativeVelocity = p.relativeVelocity * sign;
    collision.impulse = p.impulse * sign;
    collision.contactCount = p.count;
    for (int k = 0; k < p.count; ++k) {
      collision.contacts[static_cast<size_t>(k)] = p.contacts[static_cast<size_t>(k)];
      collision.contacts[static_cast<size_t>(k)].normal *= sign;
    }
  }
  for (int o = 0; o < 2; ++o) {
    if (o == 1 && !second) break;
    // Checked again because listeners on the first object may have removed either collider.
    if (!Alive(self, selfSerial) || !Alive(other, otherSerial)) return;
    ForEachListener(*objects[o], other, otherSerial, [&](PhysicsEvents& listener) {
      switch (event.kind) {
        case EventKind::TriggerEnter:
          listener.OnTriggerEnter(*other->collider);
          break;
        case EventKind::TriggerStay:
          listener.OnTriggerStay(*other->collider);
          break;
        case EventKind::TriggerExit:
          listener.OnTriggerExit(*other->collider);
          break;
        case EventKind::CollisionEnter:
          listener.OnCollisionEnter(collision);
          break;
        case EventKind::CollisionExit:
          listener.OnCollisionExit(collision);
          break;
      }
    });
  }
}

void PhysicsImpl::Deliver() {
  for (size_t i = 0; i < events_.size(); ++i) {
    // Copied so that no reference into events_ is held while listeners run. The lo side is told
    // first, then hi.
    const PendingEvent event = events_[i];
    DeliverSide(event, true);
    DeliverSide(event, false);
  }
  events_.clear();
}

}  // namespace engine::physics_detail
