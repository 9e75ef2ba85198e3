#pragma once
// Recycling of short-lived objects (effects, bullets, grenades, damage
// texts): one pool per template. Spawning reuses the copy despawned last when
// there is one and makes a new copy otherwise; despawning deactivates the
// copy and parks it under the SmartPool's own object for the next spawn. No
// copy is ever destroyed by a pool, so a warm pool spawns and despawns
// without touching the heap.
//
// A template is any object: a cached prototype (engine::Templates) or an
// object of a scene. The pools belong to the SmartPool's scene and go with it.

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/GameTimeDelay.h"
#include "game/core/Singleton.h"

namespace game::Korvane::Tools {

// The copies of one template. An engine::Object, so that a copy's
// PoolIdentify reads as empty once the pool is gone.
class Pool final : public engine::Object {
 public:
  Pool(const engine::GameObject& poolTemplate, int initialCapacity);

  // Takes a copy, puts it at the world position and rotation and activates it.
  engine::GameObject* Spawn(const glm::vec3& position, const glm::quat& rotation);
  // Takes a copy, attaches it to `parent`, activates it, and puts it at the
  // parent's origin with a scale of one (its rotation kept).
  engine::GameObject* Spawn(engine::GameObject& parent);
  // Parks the copy for reuse (once, however often it is despawned) and
  // deactivates it.
  void Despawn(engine::GameObject& object);

  // Sequence number for naming new copies.
  std::int32_t nextId = 0;
  // Copies ready for reuse, the last despawned at the back.
  std::vector<engine::Handle<engine::GameObject>> inactive;

  const engine::GameObject* Template() const { return template_.Get(); }

 private:
  // The top of the stack, skipping copies destroyed while parked; nullptr
  // when none is left.
  engine::GameObject* TakeParked();
  // A new copy named after the template, marked as this pool's.
  engine::GameObject& MakeCopy(engine::GameObject* parent);

  engine::Handle<const engine::GameObject> template_;
};

// Added to every copy a pool makes: the pool it goes back to. An object
// without one was not made by a pool.
class PoolIdentify : public engine::Component {
  ENGINE_COMPONENT(PoolIdentify)
  engine::Handle<Pool> pool;
};

class SmartPool : public Singleton<SmartPool> {
  ENGINE_COMPONENT(SmartPool)

  static constexpr int DEFAULT_POOL_SIZE = 5;

  // Copies of `poolTemplate` from its pool (made with DEFAULT_POOL_SIZE room
  // when it is first used). nullptr without a template.
  engine::GameObject* Spawn(const engine::GameObject* poolTemplate, const glm::vec3& position,
                            const glm::quat& rotation);
  engine::GameObject* Spawn(const engine::GameObject* poolTemplate, engine::GameObject& parent);
  // Gives a copy back to its pool, parked under this object; an object no
  // pool made is only deactivated.
  void Despawn(engine::GameObject& object);
  // The same once `delay` seconds of game time have passed (as long as this
  // object stays active).
  void Despawn(engine::GameObject& object, float delay);
  // Makes `quantify` copies and parks them, so that the first spawns during a
  // fight create nothing.
  void Preload(const engine::GameObject* poolTemplate, int quantify);
  // Preloads `numberPreload` copies of every template in the content folder
  // `pathFolder` ("Effect" for content/Effect/*.json).
  void PreloadResource(std::string_view pathFolder, int numberPreload);

  // The pool of a template, or nullptr when it has none yet.
  Pool* FindPool(const engine::GameObject& poolTemplate) const;
  int PoolCount() const { return static_cast<int>(pools.size()); }

  // Despawns with a delay waiting at once; reserved up front so that
  // scheduling one during a fight does not allocate.
  static constexpr int kReservedDelayedDespawns = 64;

 protected:
  void OnRegistration() override;
  void Update() override;
  void OnDisable() override;

 private:
  // Creates the template's pool when it has none; nullptr without a template.
  Pool* Init(const engine::GameObject* poolTemplate, int quantify);

  struct DelayedDespawn {
    engine::Handle<engine::GameObject> object;
    GameTimeDelay delay;
  };

  // Keyed by the template's identity, which its handle in the pool keeps
  // from being reused. A copy of the component starts with no pools: the
  // copies belong to the pools that made them.
  struct PoolTable : std::unordered_map<std::uintptr_t, std::unique_ptr<Pool>> {
    PoolTable() = default;
    PoolTable(const PoolTable&) : PoolTable() {}
    PoolTable& operator=(const PoolTable&) { return *this; }
  };
  PoolTable pools;
  std::vector<DelayedDespawn> delayed_;
};

// Despawns through the SmartPool of the object's world; without one the
// object is only deactivated, as for an object no pool made.
void DespawnThroughPool(engine::GameObject& object);

}  // namespace game::Korvane::Tools
