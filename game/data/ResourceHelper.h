#pragma once
// The catalogue of object templates the fight spawns: enemy bodies and the
// weapons enemies hold, the projectiles of each weapon kind, the visual
// effects by kind and the thrown grenade. Each entry is the resource path of
// a template ("Effect/SMGMuzzleFlash"), so content authors them. Effects,
// bullets and grenades come from the SmartPool; enemy bodies and weapons are
// new objects, since they are destroyed with their enemy.
//
// A kind past the end of its list, an empty entry or a template that cannot
// be loaded gives nothing with one log line.
//
// It is also the mission's catalogue of enemies (IEnemyFactory): while it
// exists the level controller asks it for every enemy body it spawns.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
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
  // A new body at the origin (not pooled).
  engine::GameObject* GetEnemyModel(EnemyType type);
  // A new weapon under `parent` (not pooled).
  engine::GameObject* GetEnemyWeapon(WeaponType type, engine::GameObject& parent);
  engine::GameObject* GetGrenade(engine::GameObject& parent);
  engine::GameObject* GetGrenade(const glm::vec3& position, const glm::quat& rotation);

 protected:
  // Plugs the enemy catalogue into the world's mission links.
  void OnRegistration() override;
  void OnDestroy() override;
  // Spawns and parks the muzzle flashes and plays the impacts out of sight,
  // so that the first shots of a mission load no template.
  void OnStart() override;

 private:
  // The level controller's view of the enemy bodies: a body whose template
  // carries no enemy is destroyed again with a log line.
  class EnemyCatalogue final : public IEnemyFactory {
   public:
    EnemyBase* GetEnemyModel(EnemyType type) override;
    ResourceHelper* owner = nullptr;
  };
  EnemyCatalogue catalogue_;

  // The prototype at `index` of `list`, or nullptr after a log line.
  const engine::GameObject* Find(const std::vector<std::string>& list, int index,
                                 std::string_view listName);
  const engine::GameObject* Load(const std::string& path, std::string_view what);
  engine::GameObject* Spawn(const engine::GameObject* proto, const glm::vec3& position,
                            const glm::quat& rotation);
};

}  // namespace game
