/*
 * Runs the sphere query into the caller's buffer, repeats it with more room if it overflowed, and
 * returns a view of the entries written.
 */
#include "game/weapons/OverlapAll.h"

#include "engine/physics/PhysicsWorld.h"

namespace game {

std::span<engine::Collider* const> OverlapAll(engine::PhysicsWorld& physics,
                                              const glm::vec3& centre, float radius,
                                              std::uint32_t mask,
                                              std::vector<engine::Collider*>& buffer) {
  // The size is the room offered to the query, so reserve would not do.
  if (buffer.size() < kOverlapInitialCapacity) buffer.resize(kOverlapInitialCapacity);
  engine::QueryCount count = physics.OverlapSphere(centre, radius, buffer, mask);
  if (count.Overflowed()) {
    // With 32 slots and a total of 50, the buffer becomes 50 long and the query runs again.
    buffer.resize(static_cast<std::size_t>(count.total));
    count = physics.OverlapSphere(centre, radius, buffer, mask);
  }
  // Slots past the written count may hold pointers from earlier queries, so the view leaves them
  // out.
  return {buffer.data(), static_cast<std::size_t>(count.written)};
}

}  // namespace game
