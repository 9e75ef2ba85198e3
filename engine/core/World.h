#pragma once
// The one context of a running game: its scenes, the frame loop, time, the
// routines and the tweens. A process normally has one world; tests make as
// many as they like.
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

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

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
  // original's scene. Handles in the copy's described fields (see Fields.h)
  // that pointed into the original tree point into the copy; others keep
  // their targets.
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
    services_.emplace_back(std::type_index(typeid(T)), std::move(made));
    return ref;
  }
  template <typename T>
  T* FindService() const {
    for (const auto& [type, service] : services_)
      if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
    return nullptr;
  }

  RoutineScheduler& Routines() { return *routines_; }
  TweenManager& Tweens() { return *tweens_; }

  // The world a component or object belongs to is reachable from it; this is
  // for code that has none at hand (and the programs' main loops).
  static World* Current() { return current_; }
  static void SetCurrent(World* world) { current_ = world; }

 private:
  friend class GameObject;
  friend class Component;
  friend class Scene;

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

  std::vector<std::pair<std::type_index, std::unique_ptr<WorldService>>> services_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TweenManager> tweens_;

  static inline World* current_ = nullptr;
};

}  // namespace engine
