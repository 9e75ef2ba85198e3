#pragma once
// Scene components that register themselves as the one reachable instance
// of their class, T::Instance().
//
//   Singleton<T>            the newest instance wins: a scene's copy takes
//                           over from the one before it.
//   SingletonPersistent<T>  the first instance wins and survives scene
//                           loads; later copies destroy their own object.
//
// The registered instance belongs to the component's world (an
// InstanceSlot<T> service), so two worlds in one process each have their
// own. T::Instance() reads the slot of the thread's current world
// (engine::World::Current), which is the world whose frame is running.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

// The registered instance of T in one world.
template <typename T>
class InstanceSlot final : public engine::WorldService {
 public:
  explicit InstanceSlot(engine::World&) {}
  engine::Handle<T> instance;
};

// The registered T of `world`; nothing without a world or a registration.
template <typename T>
T* RegisteredIn(const engine::World* world) {
  if (!world) return nullptr;
  const auto* slot = world->FindService<InstanceSlot<T>>();
  return slot ? slot->instance.Get() : nullptr;
}

template <typename T>
T* RegisteredInCurrentWorld() {
  return RegisteredIn<T>(engine::World::Current());
}

template <typename T>
void Register(engine::World& world, T* instance) {
  world.Service<InstanceSlot<T>>().instance = instance;
}

template <typename T>
class Singleton : public engine::Component {
 public:
  static T* Instance() { return RegisteredInCurrentWorld<T>(); }

 protected:
  // The creation step: register, then the hook.
  void OnCreate() override {
    Register<T>(GetWorld(), static_cast<T*>(this));
    OnRegistration();
  }
  // The quit step: forget the instance and remove the object.
  void OnApplicationQuit() override {
    if (RegisteredIn<T>(&GetWorld()) == this) Register<T>(GetWorld(), nullptr);
    GetWorld().Destroy(GetGameObject());
  }
  virtual void OnRegistration() {}
};

template <typename T>
class SingletonPersistent : public Singleton<T> {
 protected:
  void OnCreate() override {
    if (T* existing = RegisteredIn<T>(&this->GetWorld()); existing && existing != this) {
      this->GetWorld().Destroy(this->GetGameObject());
      return;
    }
    Singleton<T>::OnCreate();
    this->GetWorld().KeepAcrossScenes(this->GetGameObject());
  }
};

}  // namespace game
