/*
 * Drives a running game: it owns the scenes and their objects, advances game time, calls component
 * callbacks in a fixed order and frees what was destroyed. Enabled components wait in a start
 * queue, get their first run, then sit in one update list that the fixed, normal and late passes
 * share. Callbacks may create, disable or destroy things mid-pass, so passes walk by index, queues
 * hold handles, and removal leaves holes or waits for the end of the frame. Copies are built whole
 * and have their references redirected before they join a scene or parent.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataFolder.h"
#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
enum UpdateKind { kFixed, kUpdate, kLate };
// Durations arrive as floats (0.1f is not 0.1), so comparisons of
// accumulated time allow a microsecond.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

// Atomic because worlds on different threads may meet new service types at the same moment.
// ServiceSlot keeps the result in a function-local static, so each type draws one number per
// process.
int detail::NextServiceSlot() {
  static std::atomic<int> next{0};
  return next.fetch_add(1);
}

// Resolved on first request and then kept. The returned reference points into dataFolder_, so a
// later SetPersistentDataPath changes what it reads.
const std::filesystem::path& World::PersistentDataPath() {
  if (!dataFolder_) dataFolder_ = ResolveDataFolder(std::nullopt);
  return *dataFolder_;
}

// `clock` must not be null. It is read here so that the first frame's delta starts at
// construction, not at the clock's zero. The world becomes current only if the thread has none
// yet.
World::World(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
  lastClock_ = clock_->Seconds();
  scenes_.push_back(std::make_unique<Scene>(*this, "Main"));
  activeScene_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>(*this, "DontDestroyOnLoad"));
  persistentScene_ = scenes_.back().get();
  routines_ = std::make_unique<RoutineScheduler>(*this);
  tweens_ = std::make_unique<TweenManager>(*this);
  updateList_.reserve(1024);
  if (!current_) current_ = this;
}

// Objects go first, because tearing them down still calls into routines_ and may reach services.
// Only then are tweens, routines and services ended.
World::~World() {
  tearingDown_ = true;
  DestroyEverything();
  tweens_->KillAll(false);
  routines_->StopEverything();
  // Newest first: a service made later may lean on one made before it.
  while (!serviceOrder_.empty()) {
    // Slots are emptied, not erased, so the other services keep their indices. From here
    // FindService returns null for this type.
    serviceSlots_[serviceOrder_.back()].reset();
    serviceOrder_.pop_back();
  }
  if (current_ == this) current_ = nullptr;
}

void World::Frame() {
  World* previous = current_;
  current_ = this;

  clock_->BeginFrame();
  const double now = clock_->Seconds();
  // A clock that steps back counts as no time passed instead of a negative delta.
  const double raw = std::max(0.0, now - lastClock_);
  lastClock_ = now;
  time_.frameCount++;
  time_.unscaledDeltaTime = static_cast<float>(raw);
  time_.unscaledTime += raw;
  // The cap applies before the scale, and only to game time. With a maximum of 0.1 and a scale of
  // 2, a raw 0.5 s frame moves game time by 0.2 s and unscaled time by 0.5 s.
  const double capped = std::min(raw, static_cast<double>(time_.maximumDeltaTime));
  const double gameDelta = capped * time_.timeScale;
  time_.deltaTime = static_cast<float>(gameDelta);
  time_.time += gameDelta;

  RunHooks(FramePhase::Input);
  fixedAccumulator_ += gameDelta;
  RunFixedSteps();
  RunFirstRuns();
  RunUpdates(kUpdate);
  routines_->ResumeReady();
  tweens_->Update();
  RunHooks(FramePhase::Animation);
  RunUpdates(kLate);
  RunHooks(FramePhase::Render);
  RunDeferredDestruction();
  CompactUpdateList();

  // If no world was current before, this one stays current, so code between frames can still find
  // it.
  current_ = previous ? previous : this;
}

void World::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

// The tolerance prevents an extra frame: ten deltas of 0.1 add up to slightly less than 1.0 in
// doubles, and a plain comparison would run an eleventh.
void World::RunFor(double seconds) {
  const double start = time_.time;
  Frame();
  if (time_.timeScale <= 0.0f) return;  // game time would never move
  while (time_.time - start + kTimeEpsilon < seconds) Frame();
}

void World::SetTimeScale(float scale) {
  time_.timeScale = std::max(0.0f, scale);
}

void World::SetFixedDeltaTime(float seconds) {
  // A step of zero would never end the fixed loop.
  time_.fixedDeltaTime = std::max(seconds, 0.0001f);
}

// The floor keeps the cap above zero; a cap of zero would stop game time altogether.
void World::SetMaximumDeltaTime(float seconds) {
  time_.maximumDeltaTime = std::max(seconds, 0.0001f);
}

// With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next frame.
// Callbacks in a step read the fixed step as deltaTime; the frame's own value is put back
// afterwards.
void World::RunFixedSteps() {
  const float frameDelta = time_.deltaTime;
  const double step = time_.fixedDeltaTime;
  while (fixedAccumulator_ + kTimeEpsilon >= step) {
    fixedAccumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    RunUpdates(kFixed);
    RunHooks(FramePhase::Physics);
    time_.inFixedStep = false;
  }
  // The tolerance can let a step run up to a microsecond early, which leaves a tiny negative
  // remainder.
  if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
  time_.deltaTime = frameDelta;
}

// The size is read again on each turn, so components queued by an OnStart get their first run in
// this same pass. The handles skip those destroyed while waiting.
void World::RunFirstRuns() {
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Component* c = pendingStarts_[i].Get();
    if (!c) continue;
    // Cleared before the checks below, so a component that is disabled now can be queued again
    // when it is next enabled.
    c->pendingStart_ = false;
    if (!c->isEnabledNow_ || c->started_) continue;
    // A component marked for destruction before its first run never runs it
    // (a duplicate singleton that removed itself on creation, say); it is
    // still disabled and destroyed at the end of the frame.
    if (IsMarkedForDestruction(*c)) continue;
    c->started_ = true;
    c->OnStart();
    // OnStart may have disabled the component. One added here still gets Update and LateUpdate
    // this frame, since both passes come later.
    if (c->isEnabledNow_) AddToUpdateList(*c);
  }
  pendingStarts_.clear();
}

// A marked ancestor counts too, because destroying it takes the whole subtree along.
bool World::IsMarkedForDestruction(const Component& c) const {
  if (c.destroyRequested_) return true;
  for (const GameObject* o = c.owner_; o; o = o->parent_)
    if (o->destroyRequested_) return true;
  return false;
}

// Entries appended during the pass are reached in it, and null entries are components removed
// since the last compaction.
void World::RunUpdates(int which) {
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    if (!c) continue;
    switch (which) {
      case kFixed:
        c->FixedUpdate();
        break;
      case kUpdate:
        c->Update();
        break;
      default:
        c->LateUpdate();
        break;
    }
  }
}

// A negative updateIndex_ means the component is not on the list, which makes repeated adds and
// removes harmless.
void World::AddToUpdateList(Component& c) {
  if (c.updateIndex_ >= 0) return;
  c.updateIndex_ = static_cast<int>(updateList_.size());
  updateList_.push_back(&c);
}

// Leaves a hole instead of erasing: a pass may be walking the list, and shifting entries would
// make it skip one. The hole also stops a removed component from being called later in that pass.
void World::RemoveFromUpdateList(Component& c) {
  if (c.updateIndex_ < 0) return;
  updateList_[static_cast<size_t>(c.updateIndex_)] = nullptr;
  c.updateIndex_ = -1;
  updateListHasHoles_ = true;
}

// Runs at the end of the frame, when no update pass is walking the list. Order is kept and indices
// are rewritten: [A, null, C] becomes A at 0 and C at 1.
void World::CompactUpdateList() {
  if (!updateListHasHoles_) return;
  size_t out = 0;
  for (size_t i = 0; i < updateList_.size(); ++i) {
    Component* c = updateList_[i];
    if (!c) continue;
    c->updateIndex_ = static_cast<int>(out);
    updateList_[out++] = c;
  }
  updateList_.resize(out);
  updateListHasHoles_ = false;
}

// The flag keeps a component that is toggled several times before its first run from being queued
// twice.
void World::QueueStart(Component& c) {
  if (c.pendingStart_) return;
  c.pendingStart_ = true;
  pendingStarts_.emplace_back(&c);
}

// Hooks of a phase run in the order they were added, and one added to the phase during the walk is
// reached in the same walk.
void World::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].phase == phase && hooks_[i].hook) {
      // Copy: the hook may add or remove hooks.
      auto hook = hooks_[i].hook;
      hook();
    }
}

int World::AddHook(FramePhase phase, std::function<void()> hook) {
  const int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void World::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const HookEntry& e) { return e.id == id; });
}

// ---- scenes and objects ----------------------------------------------------

Scene& World::CreateScene(std::string name) {
  // Scenes are held by pointer, so references to them survive growth of the list. Names are not
  // checked for duplicates; FindScene returns the earliest match.
  scenes_.push_back(std::make_unique<Scene>(*this, std::move(name)));
  return *scenes_.back();
}

// The persistent scene is refused, so CreateObject does not place ordinary objects there.
void World::SetActiveScene(Scene& scene) {
  if (&scene == persistentScene_) return;
  activeScene_ = &scene;
}

Scene* World::FindScene(std::string_view name) {
  for (auto& s : scenes_)
    if (s->GetName() == name) return s.get();
  return nullptr;
}

bool World::UnloadScene(Scene& scene) {
  if (&scene == activeScene_ || &scene == persistentScene_) return false;
  // Set before any callback runs, so that Instantiate sends copies of this scene's objects to the
  // active scene instead.
  scene.unloading_ = true;
  // Callbacks may add or remove roots, so the loop takes the front one afresh each time. The guard
  // ends it if callbacks keep adding roots.
  int guard = 0;
  while (!scene.roots_.empty() && guard++ < 1000000) DestroyNow(*scene.roots_.front());
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
  return true;
}

GameObject& World::CreateObject(std::string name) {
  return activeScene_->CreateObject(std::move(name));
}

// Moves the whole tree from its topmost ancestor, not just `object`. Does nothing if the tree is
// already persistent or belongs to no scene.
void World::KeepAcrossScenes(GameObject& object) {
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == persistentScene_ || !root->scene_) return;
  auto self = root->Detach();
  persistentScene_->roots_.push_back(std::move(self));
  root->SetSceneRecursive(persistentScene_);
}

// Pairs each original object and component with its copy and lists the copied components that hold
// references. Map returns null for a target outside the copied tree.
struct World::CloneMap final : RefRemap {
  std::unordered_map<const Object*, Object*> copies;
  std::vector<Component*> withRefs;
  Object* Map(const Object* original) const override {
    auto it = copies.find(original);
    return it == copies.end() ? nullptr : it->second;
  }
};

// Builds the copy detached from any scene, setting owner and parent links directly. Components
// already being destroyed are left out.
std::unique_ptr<GameObject> World::CloneTree(const GameObject& original, CloneMap& map) {
  auto copy = std::make_unique<GameObject>(*this, original.name_);
  copy->tag_ = original.tag_;
  copy->layer_ = original.layer_;
  copy->activeSelf_ = original.activeSelf_;
  copy->transform_.SetLocalPosition(original.transform_.localPosition());
  copy->transform_.SetLocalRotation(original.transform_.localRotation());
  copy->transform_.SetLocalScale(original.transform_.localScale());
  map.copies[&original] = copy.get();
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  for (const auto& c : original.components_) {
    if (c->destroying_) continue;
    auto cloned = c->Clone();
    cloned->owner_ = copy.get();
    map.copies[c.get()] = cloned.get();
    // Only types found in the registry are listed, so InstantiateUnder can use the result of Find
    // without a null check.
    if (const ComponentType* type = registry.Find(*c); type && type->hasRefs)
      map.withRefs.push_back(cloned.get());
    copy->components_.push_back(std::move(cloned));
  }
  for (const auto& child : original.children_) {
    auto childCopy = CloneTree(*child, map);
    childCopy->parent_ = copy.get();
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

GameObject& World::Instantiate(const GameObject& original, GameObject* parent) {
  if (parent) return InstantiateUnder(original, parent, nullptr);
  Scene* scene = original.scene_;
  // A copy placed in a scene that is unloading would be destroyed along with it.
  if (!scene || scene->unloading_ || scene->holdsPrototypes_) scene = activeScene_;
  return InstantiateUnder(original, nullptr, scene);
}

GameObject& World::InstantiateInScene(const GameObject& original, Scene& scene) {
  return InstantiateUnder(original, nullptr, &scene);
}

// References are redirected only once the whole tree exists, since a field may point to a
// component cloned later than its holder. RefreshHierarchy comes last, when links, pose and scene
// are settled. `scene` is read only when `parent` is null.
GameObject& World::InstantiateUnder(const GameObject& original, GameObject* parent, Scene* scene) {
  CloneMap map;
  auto copy = CloneTree(original, map);
  // References inside the copied tree follow the copy before anything runs.
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  for (Component* c : map.withRefs)
    for (const auto& field : registry.Find(*c)->fields)
      if (field.remap) field.remap(*c, map);
  GameObject& ref = *copy;
  if (parent) {
    ref.AttachTo(parent, std::move(copy));
    // Its chain is new: no pose worked out before stands.
    ref.transform_.MarkChanged();
  } else {
    // A root has no parent to add to its pose, so the world pose becomes the local one. An
    // original at local x 2 under an unrotated, unscaled parent at x 5 gives a copy at x 7.
    ref.transform_.SetLocalPosition(original.transform_.position());
    ref.transform_.SetLocalRotation(original.transform_.rotation());
    ref.transform_.SetLocalScale(original.transform_.lossyScale());
    scene->roots_.push_back(std::move(copy));
    ref.SetSceneRecursive(scene);
  }
  ref.RefreshHierarchy();
  return ref;
}

void World::MoveToScene(GameObject& object, Scene& scene) {
  // The world pose must be read before Detach, while the parent chain it depends on is still
  // there.
  const glm::vec3 p = object.transform_.position();
  const glm::quat r = object.transform_.rotation();
  const glm::vec3 sc = object.transform_.lossyScale();
  auto self = object.Detach();
  object.transform_.SetLocalPosition(p);
  object.transform_.SetLocalRotation(r);
  object.transform_.SetLocalScale(sc);
  scene.roots_.push_back(std::move(self));
  object.SetSceneRecursive(&scene);
  object.RefreshHierarchy();
}

// ---- destruction -----------------------------------------------------------

void World::Destroy(GameObject& object, float delay) {
  if (tearingDown_) return;
  if (delay > 0.0f) {
    // The due moment is in game time: a delay of 2 at time 10 gives 12, and it does not come
    // nearer while the time scale is zero. The object is not marked yet, so an earlier plain
    // Destroy still works.
    delayedDestroys_.push_back({Handle<GameObject>(&object), time_.time + delay});
    return;
  }
  // The mark keeps an object from being queued twice in one frame.
  if (object.destroyRequested_) return;
  object.destroyRequested_ = true;
  destroyQueue_.emplace_back(&object);
}

void World::Destroy(Component& component) {
  if (tearingDown_ || component.destroying_ || component.destroyRequested_) return;
  component.destroyRequested_ = true;
  componentDestroyQueue_.emplace_back(&component);
}

// Due delayed destroys are moved to the object queue first, so they are carried out this same
// frame. Both queues are walked by index because OnDestroy may append to them. A component queued
// while objects are being destroyed waits for the next frame.
void World::RunDeferredDestruction() {
  if (!delayedDestroys_.empty()) {
    bool any = false;
    for (auto& d : delayedDestroys_) {
      GameObject* o = d.object.Get();
      if (!o) {
        any = true;
        continue;
      }
      if (time_.time + kTimeEpsilon >= d.due) {
        Destroy(*o);
        d.object.Reset();
        any = true;
      }
    }
    if (any)
      std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.object.IsEmpty(); });
  }
  for (size_t i = 0; i < componentDestroyQueue_.size(); ++i)
    if (Component* c = componentDestroyQueue_[i].Get()) DestroyComponentNow(*c);
  componentDestroyQueue_.clear();
  for (size_t i = 0; i < destroyQueue_.size(); ++i)
    if (GameObject* o = destroyQueue_[i].Get()) DestroyNow(*o);
  destroyQueue_.clear();
}

// Works from parent to children and frees nothing; DestroyNow does that afterwards. destroying_ is
// set before the callbacks, so a component is not torn down twice, and OnDestroy goes only to
// components that were created.
void World::TearDownSubtree(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroying_) continue;
    c.destroying_ = true;
    c.RefreshEnabled();
    if (c.created_) c.OnDestroy();
    routines_->StopAll(c);
  }
  for (size_t i = 0; i < object.children_.size(); ++i) TearDownSubtree(*object.children_[i]);
}

void World::DestroyNow(GameObject& object) {
  // Callbacks below may destroy this object themselves, so the handle is checked after each stage
  // before `object` is touched again.
  Handle<GameObject> alive(&object);
  object.destroyRequested_ = true;
  object.dying_ = true;
  // Disabling first: OnDisable runs for everything enabled, routines stop.
  object.RefreshHierarchy();
  if (!alive) return;
  TearDownSubtree(object);
  if (!alive) return;
  // Detach hands over ownership from the parent or scene; releasing it frees the whole subtree.
  auto self = object.Detach();
  self.reset();
}

void World::DestroyComponentNow(Component& component) {
  // Taken first, because `component` is gone once it is erased from its owner.
  GameObject& owner = *component.owner_;
  component.destroying_ = true;
  component.RefreshEnabled();
  if (component.created_) component.OnDestroy();
  routines_->StopAll(component);
  // Found by address, since OnDestroy may have changed the owner's component list.
  std::erase_if(owner.components_, [&](const auto& c) { return c.get() == &component; });
}

// Empties the scenes but keeps them. The destructor may call this again after Quit. With
// tearingDown_ set, Destroy calls made by callbacks are ignored.
void World::DestroyEverything() {
  tearingDown_ = true;
  for (auto& scene : scenes_) {
    scene->unloading_ = true;
    int guard = 0;
    while (!scene->roots_.empty() && guard++ < 1000000) DestroyNow(*scene->roots_.front());
  }
}

void World::OnObjectDeactivated(GameObject& object) {
  routines_->StopObject(object);
}

// ---- application events ----------------------------------------------------

void World::CollectCreated(GameObject& object, std::vector<Handle<Component>>& out) {
  // An inactive object ends the descent, so its whole subtree is left out.
  if (!object.activeInHierarchy_) return;
  for (auto& c : object.components_)
    if (c->created_ && !c->destroying_) out.emplace_back(c.get());
  for (auto& child : object.children_) CollectCreated(*child, out);
}

// A snapshot taken before any event is sent: components created by a callback miss that event, and
// handles let senders skip those destroyed on the way.
std::vector<Handle<Component>> World::CreatedComponents() {
  std::vector<Handle<Component>> targets;
  for (auto& s : scenes_)
    for (auto& r : s->roots_) CollectCreated(*r, targets);
  return targets;
}

void World::SendApplicationFocus(bool hasFocus) {
  for (auto& t : CreatedComponents())
    if (Component* c = t.Get()) c->OnApplicationFocus(hasFocus);
}

void World::SendApplicationPause(bool paused) {
  for (auto& t : CreatedComponents())
    if (Component* c = t.Get()) c->OnApplicationPause(paused);
}

// Every target gets its quit event before the first object is destroyed. quit_ is set beforehand,
// so a Quit call from a callback returns at once.
void World::Quit() {
  if (quit_) return;
  quit_ = true;
  for (auto& t : CreatedComponents())
    if (Component* c = t.Get()) c->OnApplicationQuit();
  tearingDown_ = true;
  DestroyEverything();
  // The world itself lives on after Quit, so leftover requests are dropped instead of waiting for
  // a later frame.
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  delayedDestroys_.clear();
  pendingStarts_.clear();
}

}  // namespace engine
