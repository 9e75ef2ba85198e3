#pragma once
// What the mission's flow asks of the fight and of the screens around it.
//
// The level controller and the game manager drive the player, the enemies,
// the HUD, the popups, the enemy catalogue, analytics and audio only through
// the interfaces below. Each real class implements its interface and plugs
// itself into the world's MissionLinks when it is created:
//
//   void PlayerController::OnCreate() {
//     MissionLinks::Of(GetWorld()).player.Set(*this, *this);
//   }
//
// A link to a component reads as empty once that component is destroyed, so
// a scene change never leaves the mission talking to a dead screen. A link may
// also own a small adapter (for a persistent service that lives elsewhere).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/core/GameEnums.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class EnemyHealth;
class EnemyPoint;
struct TargetCover;
struct WeaponInGameData;

// The base of every enemy kind (soldiers, officers, flamethrower troops, tanks,
// training dummies). The level controller creates an enemy body, calls Init
// and StartWave on it, keeps it in its list while it lives, and expects it to
// report its death in this order: RemoveEnemy(itself), ChangePlayerCoverPoint(),
// and, once GetEnemyCount() is 0, ActiveNextEnemiesWave().
class EnemyBase : public engine::Component {
 public:
  static constexpr std::string_view StaticTypeName() { return "EnemyBase"; }

  std::int32_t id = 0;  // the spawn record's id, matched by a cover's targetEnemyIndex
  EnemyState currentState = EnemyState::None;
  // The kind, set on the enemy's template; kill and head-shot messages report it.
  EnemyType currentType = EnemyType::Soldier1;
  float moveSpeed = 3.5f;       // full speed of the navigation agent
  float rotationSpeed = 90.0f;  // degrees a second (a tank's turret)
  float coverTime = 0.0f;       // seconds in cover since the last lean-out
  float timerToReload = 0.0f;
  float timerToShoot = 0.0f;
  bool isCanShoot = false;
  bool canChangePatrolPoint = false;
  // The enemy's health; the training dummy keeps its own and leaves it empty.
  engine::Handle<EnemyHealth> enemyHealth;
  std::vector<std::string> sfxHitBodys;  // hit-reaction sounds

  // Keeps the id and the relocation flag and fills the health from maxHP.
  // The rest belongs to each kind.
  virtual void Init(std::int32_t enemyId, MoveType height, bool canChange, std::int32_t maxHP,
                    WeaponType weaponType, std::int32_t damage, float fireRate);
  // Sends the enemy to its point; nothing when there is none.
  virtual void StartWave([[maybe_unused]] EnemyPoint* targetPoint) {}
  virtual void Dead([[maybe_unused]] const glm::vec3& direction) {}
  // 1 for a hit on the head, 0 otherwise.
  virtual void GetHit([[maybe_unused]] std::int32_t hitType) {}

  template <typename F>
  static void Describe(F& f) {
    f.Add("id", &EnemyBase::id);
    f.Add("currentType", &EnemyBase::currentType);
    f.Add("moveSpeed", &EnemyBase::moveSpeed);
    f.Add("rotationSpeed", &EnemyBase::rotationSpeed);
    f.Add("canChangePatrolPoint", &EnemyBase::canChangePatrolPoint);
    f.Add("enemyHealth", &EnemyBase::enemyHealth);
    f.Add("sfxHitBodys", &EnemyBase::sfxHitBodys);
  }
};

// The player's side, as the mission drives it (PlayerController).
class IMissionPlayer {
 public:
  virtual ~IMissionPlayer() = default;
  // Places the player at the spawn point and arms him with the equipped
  // weapon of the mission's kind; safeTime is already scaled by difficulty.
  // Once the player stands ready, the scene loader may drop its loading screen.
  virtual void Init(const engine::Transform& spawnPoint, WeaponType mainWeaponType,
                    float safeTime) = 0;
  // Sends the player along the cover's paths to its target point; a cover
  // without a target point, or with the one he already has, changes nothing.
  virtual void StartWave(const TargetCover& targetCover) = 0;
  // Gives the player a weapon to use as his main one (a trial weapon).
  virtual void ChangeMainWeapon(std::string_view weaponID) = 0;
  // Arms the player with his equipped weapon of this kind (in hand unless he
  // holds another weapon now) and makes it his current kind: the training
  // mission's waves each teach one weapon.
  virtual void EquipWeapon(WeaponType type) = 0;
  virtual void OnWin() = 0;
  // The player walked into a machine-gun point or a rocket point; the object
  // is the gun or launcher standing there.
  virtual void ChangeToStateMachinegun(engine::GameObject& machineGun) = 0;
  virtual void ChangeToStateRocket(engine::GameObject& rocketLauncher) = 0;
};

// The wave-progress strip of the mission HUD (GamePlayMenu).
class IWaveProgress {
 public:
  virtual ~IWaveProgress() = default;
  virtual void Init(std::int32_t totalWave) = 0;
  virtual void ShowProcessingInWave(std::int32_t waveIndex) = 0;
};

// The mission HUD's popups and intro (GamePlayUIManager).
class IMissionHud {
 public:
  virtual ~IMissionHud() = default;
  // Plays the intro whose localised text has this key, then calls onComplete
  // (at once when there is no text). Once the intro is on screen the HUD
  // calls GameManager::OnIntroShown, which marks the region's intro as seen.
  virtual void SpawnIntro(std::string_view key, std::function<void()> onComplete) = 0;
  // Offers the weapon for a trial; tagId is its BuyTag, shown as a label.
  virtual void ShowTryWeapon(const WeaponInGameData& weapon, std::int32_t tagId) = 0;
  virtual void OnWin() = 0;
};

// Shared popups of the screen manager (UIManager).
class IPopupPresenter {
 public:
  virtual ~IPopupPresenter() = default;
  // Opens the airdrop panel; onClose runs when it closes.
  virtual void OpenAirdropPanel(std::function<void()> onClose) = 0;
};

struct Pack;

// The screen manager's presentation of rewards (UIManager): what the results
// screen, the menus and the shops hand it. Screens of kinds that are not
// built yet are its business: a caller always gets its callback.
class IRewardPresenter {
 public:
  virtual ~IRewardPresenter() = default;
  // Grants `pack` and presents it one panel after another (weapons, then
  // crates, then items), with each crate queued `multi` times and each
  // item's value multiplied by `multi`; `onCompleted` runs once the last
  // panel has closed, at once for an empty pack. A pack still in progress is
  // abandoned.
  virtual void GetPackReward(const Pack& pack, std::int32_t multi,
                             std::function<void()> onCompleted) = 0;
  // Opens one crate of kind `key` ("SmallCrate"), in its tutorial form when
  // asked; `onClose` runs when its panel closes.
  virtual void OpenLootBox(std::string_view key, bool isTutorial,
                           std::function<void()> onClose) = 0;
  // Flies min(amount, 20) cash or metal icons from `spawnPos` to `desPos`
  // (interface coordinates), resizing from `sizeDelta` to
  // `targetSizeDelta`; the counters are the caller's business.
  virtual void SpawmCashsEffect(const glm::vec2& spawnPos, const glm::vec2& desPos,
                                const glm::vec2& sizeDelta, const glm::vec2& targetSizeDelta,
                                std::int32_t amount) = 0;
  virtual void SpawmMetalsEffect(const glm::vec2& spawnPos, const glm::vec2& desPos,
                                 const glm::vec2& sizeDelta, const glm::vec2& targetSizeDelta,
                                 std::int32_t amount) = 0;
  // A short notice of the localisation key `key`, its "{0}" replaced by
  // `argument` when given.
  virtual void SendNoti(std::string_view key, std::optional<std::int32_t> argument) = 0;
};

// The catalogue of enemy bodies (ResourceHelper.GetEnemyModel).
class IEnemyFactory {
 public:
  virtual ~IEnemyFactory() = default;
  // A new enemy body of that kind at the origin of the active scene, or null
  // when the kind has no body.
  virtual EnemyBase* GetEnemyModel(EnemyType type) = 0;
  // Makes the bodies of `orders` (each of its kind, holding its weapon)
  // before the fight and keeps them out of play until GetEnemyModel hands
  // them out, so that a wave arriving copies no template mid-fight. A
  // catalogue that makes every body on demand ignores it.
  struct Order {
    EnemyType type = EnemyType::Soldier1;
    WeaponType weaponType = WeaponType::SMG;
  };
  virtual void ReserveEnemyModels(std::span<const Order> /*orders*/) {}
};

struct AnalyticsParameter {
  std::string_view name;
  std::string_view value;
};

// Where analytics events go (AnalyticsServiceController.LogEvent).
class IAnalyticsSink {
 public:
  virtual ~IAnalyticsSink() = default;
  virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) = 0;
  void LogEvent(std::string_view name) { LogEvent(name, {}); }
};

// Music and sound effects by name (AudioController).
class IAudioPlayer {
 public:
  virtual ~IAudioPlayer() = default;
  virtual void PlayMusic(std::string_view name) = 0;
  virtual void PlaySfx(std::string_view name, float volume) = 0;
};

// One plugged-in implementation of an interface.
template <typename I>
class MissionLink {
 public:
  // An implementation that is a component (or another engine object): the
  // link reads as empty once `owner` is destroyed.
  void Set(I& implementation, engine::Object& owner) {
    owned_.reset();
    target_ = &implementation;
    owner_ = engine::Handle<engine::Object>(&owner);
    tracked_ = true;
  }
  // An implementation the link keeps alive itself.
  void Set(std::shared_ptr<I> implementation) {
    owned_ = std::move(implementation);
    target_ = owned_.get();
    owner_.Reset();
    tracked_ = false;
  }
  void Clear() {
    owned_.reset();
    target_ = nullptr;
    owner_.Reset();
    tracked_ = false;
  }
  // Clears the link only when it still holds this implementation, so that a
  // component leaving after its successor arrived does not unplug it.
  void ClearIf(const I* implementation) {
    if (target_ == implementation) Clear();
  }

  I* Get() const {
    if (tracked_ && !owner_) return nullptr;
    return target_;
  }
  I* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  I* target_ = nullptr;
  std::shared_ptr<I> owned_;
  engine::Handle<engine::Object> owner_;
  bool tracked_ = false;
};

// The world's plugged-in mission interfaces.
class MissionLinks final : public engine::WorldService {
 public:
  explicit MissionLinks(engine::World& /*world*/) {}
  static MissionLinks& Of(engine::World& world) { return world.Service<MissionLinks>(); }

  MissionLink<IMissionPlayer> player;
  MissionLink<IWaveProgress> waveProgress;
  MissionLink<IMissionHud> hud;
  MissionLink<IPopupPresenter> popups;
  MissionLink<IRewardPresenter> rewards;
  MissionLink<IEnemyFactory> enemyFactory;
  MissionLink<IAnalyticsSink> analytics;
  MissionLink<IAudioPlayer> audio;
};

}  // namespace game
