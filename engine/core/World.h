#pragma once
// The one context of a running game: its scenes, the frame loop, time, the
// routines and the tweens, its random numbers, calendar clock, layer names,
// trace and data folder, and every engine module (services: physics,
// navigation, audio, content, caches, ...) and game singleton it holds.
// Nothing of a running game lives outside its world, so two worlds in one
// process, even on two threads, never see each other.
//
// Each thread has one current world (World::Current): the world whose frame
// it is running, or the one a World::Scope has put in place (tests, tools,
// set-up code between frames). Code that has a component or object at hand
// reaches its world through it; the static facades of the engine and the
// game (Random::Shared, Layers, TextAssets, T::Instance, ...) resolve
// through the current world.
//
// One frame, in order:
//   1 input hooks
//   2 fixed steps: while the accumulated game time holds a fixed step, the
//     fixed updates and the physics hooks
//   3 first runs of components enabled since the last frame
//   4 updates
//   5 routines whose wait is over, then tweens
//   6 animation hooks
//   7 late updates
//   8 render hooks
//   9 deferred destruction (and delayed destruction that has come due)

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"

namespace engine {

class RoutineScheduler;
class TweenManager;

enum class FramePhase : int { Input, Physics, Animation, Render };

// An engine module that lives as long as its world (physics, navigation,
// audio, ...). Services are torn down after every object, so components may
// still reach theirs in OnDisable and OnDestroy.
class WorldService {
 public:
  virtual ~WorldService() = default;
};

namespace detail {
// A small number per service type, the same for every world of the process
// (a read-only registry once a type has been seen), so that a world finds
// its services by index.
int NextServiceSlot();
template <typename T>
int ServiceSlot() {
  static const int slot = NextServiceSlot();
  return slot;
}
}  // namespace detail

class World {
 public:
  explicit World(std::unique_ptr<Clock> clock = std::make_unique<VirtualClock>());
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Runs one frame (see the order above).
  void Frame();
  // Runs `count` frames.
  void Frames(int count);
  // Runs frames until `seconds` of game time have passed (at least one).
  void RunFor(double seconds);

  const Time& GetTime() const { return time_; }
  // Grows by one with every change of a transform's pose or parent: a reader
  // that noted it can tell later whether a chain of transforms has moved
  // since (see Transform::ChainStamp) without recomputing its pose.
  std::uint64_t TransformStamp() const { return transformStamp_; }
  std::uint64_t NextTransformStamp() { return ++transformStamp_; }
  void SetTimeScale(float scale);
  void SetFixedDeltaTime(float seconds);
  void SetMaximumDeltaTime(float seconds);
  Clock& GetClock() { return *clock_; }

  // Scenes. The world starts with one active scene named "Main".
  Scene& GetActiveScene() { return *activeScene_; }
  Scene& CreateScene(std::string name);
  void SetActiveScene(Scene& scene);
  Scene* FindScene(std::string_view name);
  // Destroys every object of the scene now (with their life-cycle steps)
  // and removes it. The active scene cannot be unloaded until another is made active.
  bool UnloadScene(Scene& scene);
  int SceneCount() const { return static_cast<int>(scenes_.size()); }
  Scene& GetSceneAt(int index) { return *scenes_[static_cast<size_t>(index)]; }
  // The scene that holds objects kept across scene loads.
  Scene& PersistentScene() { return *persistentScene_; }

  // A new root object in the active scene.
  GameObject& CreateObject(std::string name);
  // Marks an object's root to survive scene loads: it moves to the
  // persistent scene.
  void KeepAcrossScenes(GameObject& object);
  // A copy of the object and its subtree, components included. It is placed
  // under `parent` (keeping its local pose) or, without one, in the
  // original's scene (the active scene when that one holds prototypes).
  // Handles in the copy's described fields (see Fields.h) that pointed into
  // the original tree point into the copy; others keep their targets.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // A copy as a root of `scene`, with the original's world pose.
  GameObject& InstantiateInScene(const GameObject& original, Scene& scene);
  // Makes `object` a root of `scene` (its world pose becomes its local one)
  // and runs the life-cycle steps that follow.
  void MoveToScene(GameObject& object, Scene& scene);

  // Destruction happens at the end of the frame, or once `delay` seconds of
  // game time have passed.
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component);

  // Sent to every created component of every active object.
  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);
  // Sends quit, then destroys every object of every scene.
  void Quit();
  bool HasQuit() const { return quit_; }

  // Hooks for the engine modules that plug into the frame (input, physics,
  // animation, rendering). Returns an id for RemoveHook.
  int AddHook(FramePhase phase, std::function<void()> hook);
  void RemoveHook(int id);

  // The world's service of type T, made on first use with T(World&).
  template <typename T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    auto made = std::make_unique<T>(*this);
    T& ref = *made;
    const auto slot = static_cast<size_t>(detail::ServiceSlot<T>());
    if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1);
    serviceSlots_[slot] = std::move(made);
    serviceOrder_.push_back(slot);
    return ref;
  }
  template <typename T>
  T* FindService() const {
    const auto slot = static_cast<size_t>(detail::ServiceSlot<T>());
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot].get()) : nullptr;
  }

  RoutineScheduler& Routines() { return *routines_; }
  TweenManager& Tweens() { return *tweens_; }

  // Everything random in this world draws from here; the programs seed it.
  Random& GetRandom() { return random_; }
  // The calendar clock of this world: the system clock unless another has
  // been put in place (it must outlive its use; nullptr restores the system
  // clock).
  WallClock& GetWallClock() const { return wallClock_ ? *wallClock_ : WallClock::System(); }
  void SetWallClock(WallClock* clock) { wallClock_ = clock; }
  LayerNames& GetLayerNames() { return layerNames_; }
  const LayerNames& GetLayerNames() const { return layerNames_; }
  Trace& GetTrace() { return trace_; }
  // The player's data folder; until it is set, the default rule of
  // DataFolder.h applies.
  const std::filesystem::path& PersistentDataPath();
  void SetPersistentDataPath(std::filesystem::path folder) { dataFolder_ = std::move(folder); }

  // The thread's current world (see the top of this file); empty when none.
  static World* Current() { return current_; }

  // Makes `world` the thread's current world for the scope's lifetime.
  class Scope {
   public:
    explicit Scope(World& world) : previous_(current_) { current_ = &world; }
    ~Scope() { current_ = previous_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    World* previous_;
  };

 private:
  friend class GameObject;
  friend class Component;
  friend class Scene;

  std::uint64_t transformStamp_ = 0;

  struct HookEntry {
    int id;
    FramePhase phase;
    std::function<void()> hook;
  };
  struct DelayedDestroy {
    Handle<GameObject> object;
    double due;
  };

  void RunHooks(FramePhase phase);
  void RunFixedSteps();
  void RunFirstRuns();
  bool IsMarkedForDestruction(const Component& c) const;
  void RunUpdates(int which);
  void RunDeferredDestruction();
  void CompactUpdateList();

  void AddToUpdateList(Component& c);
  void RemoveFromUpdateList(Component& c);
  void QueueStart(Component& c);
  // Runs OnDisable/OnDestroy for the subtree and frees it.
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void TearDownSubtree(GameObject& object);
  void OnObjectDeactivated(GameObject& object);
  void CollectCreated(GameObject& object, std::vector<Handle<Component>>& out);
  std::vector<Handle<Component>> CreatedComponents();
  void DestroyEverything();
  struct CloneMap;
  std::unique_ptr<GameObject> CloneTree(const GameObject& original, CloneMap& map);
  GameObject& InstantiateUnder(const GameObject& original, GameObject* parent, Scene* scene);

  std::unique_ptr<Clock> clock_;
  Time time_;
  double lastClock_ = 0.0;
  double fixedAccumulator_ = 0.0;
  bool quit_ = false;
  bool tearingDown_ = false;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* persistentScene_ = nullptr;

  std::vector<Component*> updateList_;
  bool updateListHasHoles_ = false;
  std::vector<Handle<Component>> pendingStarts_;
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::vector<HookEntry> hooks_;
  int nextHookId_ = 1;

  std::vector<std::unique_ptr<WorldService>> serviceSlots_;
  std::vector<size_t> serviceOrder_;  // in the order the services were made
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;

  Random random_;
  WallClock* wallClock_ = nullptr;
  LayerNames layerNames_;
  Trace trace_;
  std::optional<std::filesystem::path> dataFolder_;

  static inline thread_local World* current_ = nullptr;
};

}  // namespace engine
