/*
 * Hands out copies of templates and takes them back, with one Pool for each template's instance
 * id. A spawn goes through Init, which finds or makes the pool, and the pool then reuses a parked
 * copy or instantiates a new one. Each copy carries a PoolIdentify, so Despawn finds the way back
 * without being told the template. Delayed despawns wait in delayed_ until Update passes them to
 * the same Despawn, and preloading is a round of spawns followed by despawns.
 */
#include "game/core/SmartPool.h"

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"

namespace game::Korvane::Tools {

// ---- Pool ----------------------------------------------------------------------

Pool::Pool(const engine::GameObject& poolTemplate, int initialCapacity) : template_(&poolTemplate) {
  // Makes room for handles but creates no copies. A negative capacity counts as 0, since the cast
  // would turn it into a huge size.
  inactive.reserve(static_cast<size_t>(initialCapacity > 0 ? initialCapacity : 0));
}

engine::GameObject* Pool::TakeParked() {
  while (!inactive.empty()) {
    engine::GameObject* top = inactive.back().Get();
    inactive.pop_back();
    // A copy destroyed while it was parked leaves an empty handle behind.
    if (top && !top->IsDestroyRequested()) return top;
  }
  return nullptr;
}

engine::GameObject& Pool::MakeCopy(engine::GameObject* parent) {
  // The template must still exist whenever a new copy is needed; a spawn served from parked copies
  // does not touch it.
  const engine::GameObject& original = *template_.Get();
  engine::World& world = original.GetWorld();
  engine::GameObject& copy = parent ? world.Instantiate(original, parent)
                                    : world.InstantiateInScene(original, world.GetActiveScene());
  // name_07, name_12: two digits at least, so that copies sort by age.
  copy.SetName(original.GetName() + (nextId < 10 ? "_0" : "_") + std::to_string(nextId));
  ++nextId;
  // A template that is itself a pooled copy brings its mark along: it now
  // names this pool.
  auto* identify = copy.GetComponent<PoolIdentify>();
  if (!identify) identify = &copy.AddComponent<PoolIdentify>();
  identify->pool = this;
  return copy;
}

engine::GameObject* Pool::Spawn(const glm::vec3& position, const glm::quat& rotation) {
  engine::GameObject* copy = TakeParked();
  if (!copy) copy = &MakeCopy(nullptr);
  // Placed before activation, so that a parked copy does not wake where it was last used. Its
  // parent is left alone: a copy parked by SmartPool stays under the SmartPool's object, while a
  // new one stands in the active scene.
  copy->GetTransform().SetPosition(position);
  copy->GetTransform().SetRotation(rotation);
  copy->SetActive(true);
  return copy;
}

engine::GameObject* Pool::Spawn(engine::GameObject& parent) {
  engine::GameObject* copy = TakeParked();
  if (copy)
    copy->SetParent(&parent);
  else
    copy = &MakeCopy(&parent);
  // Activation comes before placement here, unlike in the other Spawn, so code that activation
  // runs does not yet see the zero offset and unit scale.
  copy->SetActive(true);
  copy->GetTransform().SetLocalPosition(glm::vec3(0.0f));
  copy->GetTransform().SetLocalScale(glm::vec3(1.0f));
  return copy;
}

void Pool::Despawn(engine::GameObject& object) {
  const engine::Handle<engine::GameObject> handle(&object);
  bool parked = false;
  // A second entry for the same copy would let two later spawns hand out one object.
  for (const auto& h : inactive)
    if (h == handle) parked = true;
  if (!parked) inactive.push_back(handle);
  object.SetActive(false);
}

// ---- SmartPool -----------------------------------------------------------------

void SmartPool::OnRegistration() {
  delayed_.reserve(kReservedDelayedDespawns);
}

Pool* SmartPool::Init(const engine::GameObject* poolTemplate, int quantify) {
  if (!poolTemplate) return nullptr;
  // The quantity matters just when the pool is made. If a first Spawn made it with room for 5, a
  // later Preload of 20 gets that same pool without a new reservation.
  auto& pool = pools[poolTemplate->InstanceId()];
  if (!pool) pool = std::make_unique<Pool>(*poolTemplate, quantify);
  return pool.get();
}

Pool* SmartPool::FindPool(const engine::GameObject& poolTemplate) const {
  const auto it = pools.find(poolTemplate.InstanceId());
  return it == pools.end() ? nullptr : it->second.get();
}

engine::GameObject* SmartPool::Spawn(const engine::GameObject* poolTemplate,
                                     const glm::vec3& position, const glm::quat& rotation) {
  Pool* pool = Init(poolTemplate, DEFAULT_POOL_SIZE);
  if (!pool) {
    engine::Log::Error("SmartPool: spawn without a template");
    return nullptr;
  }
  return pool->Spawn(position, rotation);
}

engine::GameObject* SmartPool::Spawn(const engine::GameObject* poolTemplate,
                                     engine::GameObject& parent) {
  Pool* pool = Init(poolTemplate, DEFAULT_POOL_SIZE);
  if (!pool) {
    engine::Log::Error("SmartPool: spawn without a template");
    return nullptr;
  }
  return pool->Spawn(parent);
}

void SmartPool::Despawn(engine::GameObject& object) {
  const auto* identify = object.GetComponent<PoolIdentify>();
  // The handle reads as empty when the pool is gone, so a copy that outlived its pool is treated
  // like an object without a mark.
  Pool* pool = identify ? identify->pool.Get() : nullptr;
  if (!pool) {
    object.SetActive(false);
    return;
  }
  object.SetParent(&GetGameObject());
  pool->Despawn(object);
}

void SmartPool::Despawn(engine::GameObject& object, float delay) {
  // As a routine on an inactive object would be, the wait is refused.
  if (!IsActiveAndEnabled()) {
    engine::Log::Warning("SmartPool: delayed despawn refused while the pool is inactive");
    return;
  }
  DelayedDespawn entry;
  entry.object = &object;
  entry.delay.Start(GetWorld().GetTime(), delay);
  delayed_.push_back(std::move(entry));
}

void SmartPool::Update() {
  const engine::Time& now = GetWorld().GetTime();
  // Despawning may schedule more: walk by index, and drop the finished ones
  // in one sweep afterwards.
  for (size_t i = 0; i < delayed_.size(); ++i) {
    if (!delayed_[i].delay.Elapsed(now)) continue;
    if (engine::GameObject* object = delayed_[i].object.Get()) Despawn(*object);
  }
  std::erase_if(delayed_, [](const DelayedDespawn& d) { return !d.delay.IsRunning(); });
}

void SmartPool::OnDisable() {
  // Waits belong to this object, as a routine would: they end with it.
  delayed_.clear();
}

void SmartPool::Preload(const engine::GameObject* poolTemplate, int quantify) {
  Pool* pool = Init(poolTemplate, quantify);
  if (!pool) return;
  // All copies are spawned before any is despawned; in a single loop each spawn would take back
  // the copy just parked. Parked copies count towards the total: with 2 parked and a quantity of
  // 5, the spawns reuse 2 and make 3, leaving 5 parked.
  std::vector<engine::GameObject*> made;
  made.reserve(static_cast<size_t>(quantify > 0 ? quantify : 0));
  for (int i = 0; i < quantify; ++i)
    made.push_back(pool->Spawn(glm::vec3(0.0f), glm::identity<glm::quat>()));
  for (engine::GameObject* copy : made) Despawn(*copy);
}

void SmartPool::PreloadResource(std::string_view pathFolder, int numberPreload) {
  namespace fs = std::filesystem;
  const fs::path& root = engine::TextAssets::Root();
  std::error_code ec;
  // Both paths are resolved before they are compared, so links and ".." steps cannot hide where
  // the folder really lies. An absolute pathFolder replaces the root in the join and passes just
  // when it points inside it. If the root cannot be resolved, ec stays set and the check below
  // refuses.
  const fs::path canonicalRoot = fs::canonical(root, ec);
  const fs::path folder = ec ? fs::path() : fs::weakly_canonical(canonicalRoot / pathFolder, ec);
  const fs::path relative = folder.lexically_relative(canonicalRoot);
  // The folder must lie inside the content root, like every resource path.
  if (ec || root.empty() || pathFolder.empty() || relative.empty() || *relative.begin() == ".." ||
      !fs::is_directory(folder, ec)) {
    engine::Log::Warning("SmartPool: no template folder {}", std::string(pathFolder));
    return;
  }
  // In name order, so that every run preloads alike.
  std::set<std::string> paths;
  // Subfolders are not entered. Blood.json in Effect becomes "Effect/Blood": relative to the root,
  // without extension and with forward slashes. An error ends the walk, and the names gathered so
  // far are still preloaded.
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
       it.increment(ec))
    if (it->path().extension() == engine::TextAssets::kExtension)
      paths.insert((relative / it->path().stem()).generic_string());
  auto& templates = GetWorld().Service<engine::Templates>();
  // A path that yields no template is skipped and the rest go on.
  for (const std::string& path : paths)
    if (const engine::GameObject* proto = templates.Load(path)) Preload(proto, numberPreload);
}

void DespawnThroughPool(engine::GameObject& object) {
  if (SmartPool* pool = RegisteredIn<SmartPool>(&object.GetWorld()))
    pool->Despawn(object);
  else
    object.SetActive(false);
}

}  // namespace game::Korvane::Tools
