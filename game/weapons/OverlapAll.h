#pragma once
// Every collider within a sphere, however many there are: blasts and clouds
// must reach every receiver of a crowd. The buffer starts at a small size and
// grows once to the total when a query overflows it (that frame allocates).

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {
class Collider;
class PhysicsWorld;
}  // namespace engine

namespace game {

inline constexpr std::size_t kOverlapInitialCapacity = 32;

std::span<engine::Collider* const> OverlapAll(engine::PhysicsWorld& physics,
                                              const glm::vec3& centre, float radius,
                                              std::uint32_t mask,
                                              std::vector<engine::Collider*>& buffer);

}  // namespace game
