#pragma once
// What the battlefield props share: the action lists their templates fill
// (a car's onDestruction, a crate's onBreak), and the small services they
// all call: pooled effects, camera shakes, haptic taps, bus messages and the
// pieces a broken prop flies apart into.
//
// An action list entry names an object and what to do with it:
//   {"target": "Wreck", "call": "Show"}      the object is switched on
//   {"target": "Flag", "call": "Hide"}       the object is switched off
//   {"target": "Helmet", "call": "Drop"}     every IPropCall on it answers
// so a template can show wreckage, or drop a helmet when its wearer dies.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameEnums.h"
#include "game/core/Message.h"

namespace engine {
class World;
}

namespace game {

// A component whose operations an action list may call by name.
class IPropCall {
 public:
  virtual ~IPropCall() = default;
  // Runs the operation `name`; false when it has none of that name.
  virtual bool Call(std::string_view name) = 0;
};

struct PropAction {
  engine::Handle<engine::GameObject> target;
  std::string call;  // "Show", "Hide", or an operation of an IPropCall on the target

  template <typename F>
  static void Describe(F& f) {
    f.Add("target", &PropAction::target);
    f.Add("call", &PropAction::call);
  }
};

// Runs the entries in order; an empty target or an unknown call is skipped
// with one log line.
void RunActions(const std::vector<PropAction>& actions);

// A pooled effect of `type` at `position` facing along `normal`, attached
// to `parent` when one is given. Nothing without a resource catalogue.
engine::GameObject* SpawnPropEffect(engine::World& world, EffectType type,
                                    const glm::vec3& position, const glm::quat& rotation,
                                    engine::GameObject* parent = nullptr);
glm::quat FacingNormal(const glm::vec3& normal);

void BigExplosionShake(engine::World& world);
void SmallExplosionShake(engine::World& world);
void MediumHaptic(engine::World& world);
void SendBus(engine::World& world, VellMessageType kind);
void ShowHudBadge(engine::World& world, BadgeType type);

// Each body becomes dynamic and is pushed away from `centre` with `force`,
// falling to nothing at `radius`.
void BlowApart(const std::vector<engine::Handle<engine::Rigidbody>>& bodies, float force,
               const glm::vec3& centre, float radius);

// Switches off every collider on the object itself.
void DisableColliders(engine::GameObject& object);

// The push every broken car, barrel and crate gives its pieces.
inline constexpr float kPieceRadius = 5.0f;

}  // namespace game
