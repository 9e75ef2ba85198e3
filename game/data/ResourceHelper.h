#pragma once
// The catalogue of object templates the fight spawns: enemy bodies and the
// weapons enemies hold, the projectiles of each weapon kind, the visual
// effects by kind and the thrown grenade. Each entry is the resource path of
// a template ("Effect/SMGMuzzleFlash"), so content authors them. Effects,
// bullets and grenades come from the SmartPool; enemy bodies and weapons are
// not pooled, since they are destroyed with their enemy, but the mission
// reserves the ones its waves will ask for: made, created and switched off
// while the mission loads, then handed out one by one.
//
// A kind past the end of its list, an empty entry or a template that cannot
// be loaded gives nothing with one log line.
//
// It is also the mission's catalogue of enemies (IEnemyFactory): while it
// exists the level controller asks it for every enemy body it spawns.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/GameEnums.h"
#include "game/core/Singleton.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

class ResourceHelper : public Singleton<ResourceHelper> {
  ENGINE_COMPONENT(ResourceHelper)

  std::vector<std::string> enemyModel;    // by EnemyType
  std::vector<std::string> enemyModels;   // a second list of bodies; not read
  std::vector<std::string> enemyWeapons;  // by WeaponType
  std::vector<std::string> bullets;       // by WeaponType
  std::vector<std::string> effects;       // by EffectType
  std::string grenade;

  template <typename F>
  static void Describe(F& f) {
    f.Add("enemyModel", &ResourceHelper::enemyModel);
    f.Add("enemyModels", &ResourceHelper::enemyModels);
    f.Add("enemyWeapons", &ResourceHelper::enemyWeapons);
    f.Add("bullets", &ResourceHelper::bullets);
    f.Add("effects", &ResourceHelper::effects);
    f.Add("grenade", &ResourceHelper::grenade);
  }

  // Where the pre-warmed impacts play, far above any mission's ground.
  static constexpr float kPrewarmHeight = 1000.0f;
  // Copies of each impact, of blood and of each rapid-fire tracer pooled on
  // the first run: a little above the most a heavy mission shows at once
  // (eight), so that the pools do not grow during the fight.
  static constexpr int kCrowdedCopies = 10;

  engine::GameObject* GetEffect(EffectType type, const glm::vec3& position,
                                const glm::quat& rotation);
  // Spawned at the world position and rotation, then attached to `parent`.
  engine::GameObject* GetEffect(EffectType type, engine::GameObject& parent,
                                const glm::vec3& position, const glm::quat& rotation);
  // At the origin, unrotated.
  engine::GameObject* GetBullet(WeaponType type);
  engine::GameObject* GetBullet(int index);
  engine::GameObject* GetBullet(WeaponType type, const glm::vec3& position,
                                const glm::quat& rotation);
  // A body at the origin, switched on: a reserved one of that kind when
  // there is one, else a new copy.
  engine::GameObject* GetEnemyModel(EnemyType type);
  // A weapon under `parent`, keeping its template's local pose: a reserved
  // one of that kind when there is one, else a new copy.
  engine::GameObject* GetEnemyWeapon(WeaponType type, engine::GameObject& parent);
  // Makes a body of each order's kind, and the weapon of its kind when the
  // body's shooter will ask for one, and keeps them switched off at the
  // scene's root until handed out. Their creation (every OnCreate) runs now,
  // and they are all switched on together before they are all switched off,
  // so that the physics world's pools grow once to hold every body.
  void ReserveEnemyModels(std::span<const IEnemyFactory::Order> orders);
  // Reserved objects not yet handed out (those destroyed meanwhile aside).
  int ReservedEnemyModels(EnemyType type) const;
  int ReservedEnemyWeapons(WeaponType type) const;
  engine::GameObject* GetGrenade(engine::GameObject& parent);
  engine::GameObject* GetGrenade(const glm::vec3& position, const glm::quat& rotation);

 protected:
  // Plugs the enemy catalogue into the world's mission links.
  void OnRegistration() override;
  void OnDestroy() override;
  // Spawns and parks the muzzle flashes, fills the pools of the crowded
  // effects and plays the impacts out of sight, so that the first shots of
  // a mission load no template.
  void OnStart() override;

 private:
  // The level controller's view of the enemy bodies: a body whose template
  // carries no enemy is destroyed again with a log line.
  class EnemyCatalogue final : public IEnemyFactory {
   public:
    EnemyBase* GetEnemyModel(EnemyType type) override;
    void ReserveEnemyModels(std::span<const Order> orders) override;
    ResourceHelper* owner = nullptr;
  };
  EnemyCatalogue catalogue_;

  // Switched-off copies by kind (EnemyType for bodies, WeaponType for
  // weapons), handed out last made first.
  using Reserved = std::vector<std::vector<engine::Handle<engine::GameObject>>>;
  Reserved reservedModels_;
  Reserved reservedWeapons_;
  // A new copy of `proto` at the scene's root, created and still switched
  // on, kept in `reserved` under `kind`.
  engine::GameObject* Reserve(Reserved& reserved, int kind, const engine::GameObject& proto);
  static engine::GameObject* TakeReserved(Reserved& reserved, int kind);
  static int CountReserved(const Reserved& reserved, int kind);

  // The prototype at `index` of `list`, or nullptr after a log line.
  const engine::GameObject* Find(const std::vector<std::string>& list, int index,
                                 std::string_view listName);
  const engine::GameObject* Load(const std::string& path, std::string_view what);
  engine::GameObject* Spawn(const engine::GameObject* proto, const glm::vec3& position,
                            const glm::quat& rotation);
};

}  // namespace game
