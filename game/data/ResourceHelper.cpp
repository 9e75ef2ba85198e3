/*
 * Turns the catalogue's lists of template paths into live objects: an enum value, cast to int,
 * picks the path, Templates loads it, and a copy is made from the result. Effects, tracers and
 * grenades come from the SmartPool, while enemy bodies and their weapons are plain World copies,
 * taken first from a reserve built ahead of a fight. OnStart loads the templates and fills the
 * pool before the first request. A nested catalogue offers the enemy part to the mission between
 * OnRegistration and OnDestroy. Failures end in a null pointer, so callers have to test what they
 * get.
 */
#include "game/data/ResourceHelper.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "game/core/SmartPool.h"
#include "game/enemies/BaseEnemyController.h"

namespace game {

namespace {

// OnStart spawns one of each and puts it straight back into the pool.
constexpr std::array kPrewarmedFlashes{EffectType::SMGMuzzleFlash, EffectType::ShotGunMuzzleFlash,
                                       EffectType::MachinegunMuzzleFlash};
// Spawned once by OnStart at kPrewarmHeight; unlike the flashes, OnStart does not hand them back
// itself.
constexpr std::array kPrewarmedImpacts{EffectType::MetalImpact, EffectType::WoodImpact,
                                       EffectType::SoilImpact, EffectType::StoneImpact};
// What a long exchange of fire has on screen at once: the bullets' impacts
// and blood, and the tracers of the rapid-fire weapons.
constexpr std::array kCrowdedEffects{EffectType::MetalImpact, EffectType::WoodImpact,
                                     EffectType::SoilImpact, EffectType::StoneImpact,
                                     EffectType::Blood};
// As positions in the bullets list these are 0, 1 and 3. The other kinds get no pooled copies in
// advance, though OnStart still loads their templates.
constexpr std::array kCrowdedTracers{WeaponType::SMG, WeaponType::ShotGun, WeaponType::Machinegun};

// The silent counterpart of Find: tells whether an entry can be loaded without logging a warning.
// The sign is tested before the cast, since a negative index would become a huge size_t.
bool Lists(const std::vector<std::string>& list, int index) {
  return index >= 0 && index < static_cast<int>(list.size()) &&
         !list[static_cast<std::size_t>(index)].empty();
}

glm::quat Unrotated() {
  return glm::identity<glm::quat>();
}

}  // namespace

// An empty path is caught here because Templates would have no name to report; the text in what
// serves only that warning.
const engine::GameObject* ResourceHelper::Load(const std::string& path, std::string_view what) {
  if (path.empty()) {
    engine::Log::Warning("ResourceHelper: no template for {}", std::string(what));
    return nullptr;
  }
  // Templates logs its own line when the file is missing or unreadable.
  return GetWorld().Service<engine::Templates>().Load(path);
}

// Enum values are used as list positions, so the order of each list must match its enum. With 5
// entries, indexes 0 to 4 pass, while -1 and 5 give a warning and null.
const engine::GameObject* ResourceHelper::Find(const std::vector<std::string>& list, int index,
                                               std::string_view listName) {
  if (index < 0 || index >= static_cast<int>(list.size())) {
    engine::Log::Warning("ResourceHelper: {} has no entry {}", std::string(listName), index);
    return nullptr;
  }
  const std::string& path = list[static_cast<std::size_t>(index)];
  // The entry is named only in the warning: this runs for every shot, tracer
  // and impact, and must not build a string each time.
  if (path.empty()) {
    engine::Log::Warning("ResourceHelper: no template for {} {}", std::string(listName), index);
    return nullptr;
  }
  return Load(path, listName);
}

engine::GameObject* ResourceHelper::Spawn(const engine::GameObject* proto,
                                          const glm::vec3& position, const glm::quat& rotation) {
  // No log line here: a null template was already reported by Find, Load or Templates.
  if (!proto) return nullptr;
  auto* pool = RegisteredIn<Korvane::Tools::SmartPool>(&GetWorld());
  if (!pool) {
    engine::Log::Warning("ResourceHelper: no SmartPool to spawn {}", proto->GetName());
    return nullptr;
  }
  return pool->Spawn(proto, position, rotation);
}

engine::GameObject* ResourceHelper::GetEffect(EffectType type, const glm::vec3& position,
                                              const glm::quat& rotation) {
  return Spawn(Find(effects, static_cast<int>(type), "effects"), position, rotation);
}

engine::GameObject* ResourceHelper::GetEffect(EffectType type, engine::GameObject& parent,
                                              const glm::vec3& position,
                                              const glm::quat& rotation) {
  engine::GameObject* effect = GetEffect(type, position, rotation);
  // The spawn can fail, so the parent is set only on a real effect.
  if (effect) effect->SetParent(&parent, true);
  return effect;
}

engine::GameObject* ResourceHelper::GetBullet(WeaponType type) {
  return GetBullet(type, glm::vec3(0.0f), Unrotated());
}

// Takes the raw list position, so a number that matches no weapon kind ends in Find's warning and
// null.
engine::GameObject* ResourceHelper::GetBullet(int index) {
  return Spawn(Find(bullets, index, "bullets"), glm::vec3(0.0f), Unrotated());
}

engine::GameObject* ResourceHelper::GetBullet(WeaponType type, const glm::vec3& position,
                                              const glm::quat& rotation) {
  return Spawn(Find(bullets, static_cast<int>(type), "bullets"), position, rotation);
}

engine::GameObject* ResourceHelper::GetEnemyModel(EnemyType type) {
  if (engine::GameObject* body = TakeReserved(reservedModels_, static_cast<int>(type))) {
    // Reserved copies were switched off by ReserveEnemyModels, so they have to be switched on
    // before they are handed out.
    body->SetActive(true);
    return body;
  }
  const engine::GameObject* proto = Find(enemyModel, static_cast<int>(type), "enemyModel");
  return proto ? &GetWorld().Instantiate(*proto) : nullptr;
}

engine::GameObject* ResourceHelper::GetEnemyWeapon(WeaponType type, engine::GameObject& parent) {
  if (engine::GameObject* weapon = TakeReserved(reservedWeapons_, static_cast<int>(type))) {
    // The parent comes first, so that the weapon is already in its place under the soldier when it
    // becomes active.
    weapon->SetParent(&parent, false);
    weapon->SetActive(true);
    return weapon;
  }
  const engine::GameObject* proto = Find(enemyWeapons, static_cast<int>(type), "enemyWeapons");
  return proto ? &GetWorld().Instantiate(*proto, &parent) : nullptr;
}

// Each order adds its own copies, also when kinds repeat, and a further call adds to what is still
// reserved. Three orders, two of them soldiers with a shooter, make five copies: three bodies and
// two weapons.
void ResourceHelper::ReserveEnemyModels(std::span<const IEnemyFactory::Order> orders) {
  std::vector<engine::GameObject*> made;
  // An order yields at most one body and one weapon.
  made.reserve(orders.size() * 2);
  for (const IEnemyFactory::Order& order : orders) {
    const engine::GameObject* proto = Find(enemyModel, static_cast<int>(order.type), "enemyModel");
    if (!proto) continue;
    engine::GameObject* body = Reserve(reservedModels_, static_cast<int>(order.type), *proto);
    made.push_back(body);
    // Only a soldier's shooter takes a weapon from this catalogue (on Init).
    const auto* soldier = body->GetComponent<BaseEnemyController>();
    if (!soldier || !soldier->shootController) continue;
    if (const engine::GameObject* gun =
            Find(enemyWeapons, static_cast<int>(order.weaponType), "enemyWeapons"))
      made.push_back(Reserve(reservedWeapons_, static_cast<int>(order.weaponType), *gun));
  }
  // Switched off only once the whole batch exists, so the component lookups above run on active
  // bodies.
  for (engine::GameObject* copy : made) copy->SetActive(false);
}

// kind must not be negative; callers ensure this by passing only kinds for which Find gave a
// template. The outer list grows on demand: kind 3 on an empty reserve makes four slots, with 0 to
// 2 left empty.
engine::GameObject* ResourceHelper::Reserve(Reserved& reserved, int kind,
                                            const engine::GameObject& proto) {
  engine::GameObject& copy = GetWorld().Instantiate(proto);
  if (reserved.size() <= static_cast<std::size_t>(kind))
    reserved.resize(static_cast<std::size_t>(kind) + 1);
  reserved[static_cast<std::size_t>(kind)].emplace_back(&copy);
  return &copy;
}

// Hands out the newest copy first and removes it from the reserve, so no copy is given twice.
// Entries whose object is gone are dropped on the way: with a live copy followed by a dead one,
// the dead one is popped and the live one returned.
engine::GameObject* ResourceHelper::TakeReserved(Reserved& reserved, int kind) {
  if (kind < 0 || static_cast<std::size_t>(kind) >= reserved.size()) return nullptr;
  auto& copies = reserved[static_cast<std::size_t>(kind)];
  while (!copies.empty()) {
    engine::GameObject* copy = copies.back().Get();
    copies.pop_back();
    if (copy) return copy;
  }
  return nullptr;
}

// Counts live copies only and, unlike TakeReserved, leaves dead entries in place. A kind that was
// never reserved counts 0.
int ResourceHelper::CountReserved(const Reserved& reserved, int kind) {
  if (kind < 0 || static_cast<std::size_t>(kind) >= reserved.size()) return 0;
  const auto& copies = reserved[static_cast<std::size_t>(kind)];
  return static_cast<int>(std::count_if(copies.begin(), copies.end(),
                                        [](const auto& copy) { return copy.Get() != nullptr; }));
}

int ResourceHelper::ReservedEnemyModels(EnemyType type) const {
  return CountReserved(reservedModels_, static_cast<int>(type));
}

int ResourceHelper::ReservedEnemyWeapons(WeaponType type) const {
  return CountReserved(reservedWeapons_, static_cast<int>(type));
}

// Uses the pool's own overload for a parent, so it repeats the pool check of Spawn. The pool
// warning is held back when the template failed, since that was already logged.
engine::GameObject* ResourceHelper::GetGrenade(engine::GameObject& parent) {
  const engine::GameObject* proto = Load(grenade, "the grenade");
  auto* pool = RegisteredIn<Korvane::Tools::SmartPool>(&GetWorld());
  if (proto && !pool) engine::Log::Warning("ResourceHelper: no SmartPool to spawn the grenade");
  return proto && pool ? pool->Spawn(proto, parent) : nullptr;
}

engine::GameObject* ResourceHelper::GetGrenade(const glm::vec3& position,
                                               const glm::quat& rotation) {
  return Spawn(Load(grenade, "the grenade"), position, rotation);
}

void ResourceHelper::OnRegistration() {
  // The owner has to be set before the catalogue is published, because without one it returns
  // nothing.
  catalogue_.owner = this;
  MissionLinks::Of(GetWorld()).enemyFactory.Set(catalogue_, *this);
}

// Withdraws the link, which points into this object and must not outlive it.
void ResourceHelper::OnDestroy() {
  MissionLinks::Of(GetWorld()).enemyFactory.ClearIf(&catalogue_);
}

// The mission's way to a body: it asks the owner, then looks for the enemy component on the root
// object.
EnemyBase* ResourceHelper::EnemyCatalogue::GetEnemyModel(EnemyType type) {
  engine::GameObject* body = owner ? owner->GetEnemyModel(type) : nullptr;
  if (!body) return nullptr;
  if (auto* enemy = body->GetComponent<EnemyBase>()) return enemy;
  engine::Log::Warning("ResourceHelper: the body of enemy kind {} has no enemy on its root",
                       static_cast<int>(type));
  // Nobody else holds this body any more, as it has already left the reserve, so it would
  // otherwise stay in the world.
  owner->GetWorld().Destroy(*body);
  return nullptr;
}

void ResourceHelper::EnemyCatalogue::ReserveEnemyModels(std::span<const Order> orders) {
  if (owner) owner->ReserveEnemyModels(orders);
}

void ResourceHelper::OnStart() {
  // Every body, weapon, tracer and effect the fight can ask for is read and
  // built once here, so that a wave's first soldier of a kind or the first
  // shot of a weapon does not parse its template in the middle of the fight.
  engine::Templates& templates = GetWorld().Service<engine::Templates>();
  // The returned templates are ignored; an entry that fails to load does not stop the others.
  for (const auto* list : {&enemyModel, &enemyWeapons, &bullets, &effects})
    for (const std::string& path : *list)
      if (!path.empty()) templates.Load(path);
  if (!grenade.empty()) templates.Load(grenade);
  if (auto* pool = RegisteredIn<Korvane::Tools::SmartPool>(&GetWorld())) {
    // A catalogue without some of them (a test's) pools the others.
    for (EffectType effect : kCrowdedEffects)
      if (Lists(effects, static_cast<int>(effect)))
        pool->Preload(Find(effects, static_cast<int>(effect), "effects"), kCrowdedCopies);
    for (WeaponType tracer : kCrowdedTracers)
      if (Lists(bullets, static_cast<int>(tracer)))
        pool->Preload(Find(bullets, static_cast<int>(tracer), "bullets"), kCrowdedCopies);
  }
  // A flash that cannot be spawned is skipped.
  for (EffectType flash : kPrewarmedFlashes)
    if (engine::GameObject* copy = GetEffect(flash, glm::vec3(0.0f), Unrotated()))
      Korvane::Tools::DespawnThroughPool(*copy);
  for (EffectType impact : kPrewarmedImpacts)
    GetEffect(impact, glm::vec3(0.0f, kPrewarmHeight, 0.0f), Unrotated());
}

}  // namespace game
