#pragma once
// Scene components that register themselves as the one reachable instance
// of their class, T::Instance().
//
//   Singleton<T>            the newest instance wins: a scene's copy takes
//                           over from the one before it.
//   SingletonPersistent<T>  the first instance wins and survives scene
//                           loads; later copies destroy their own object.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace game {

template <typename T>
class Singleton : public engine::Component {
 public:
  static T* Instance() { return instance_.Get(); }

 protected:
  // The creation step: register, then the hook.
  void OnCreate() override {
    instance_ = static_cast<T*>(this);
    OnRegistration();
  }
  // The quit step: forget the instance and remove the object.
  void OnApplicationQuit() override {
    instance_.Reset();
    GetWorld().Destroy(GetGameObject());
  }
  virtual void OnRegistration() {}

 private:
  static inline engine::Handle<T> instance_;
};

template <typename T>
class SingletonPersistent : public Singleton<T> {
 protected:
  void OnCreate() override {
    if (T* existing = Singleton<T>::Instance(); existing && existing != this) {
      this->GetWorld().Destroy(this->GetGameObject());
      return;
    }
    Singleton<T>::OnCreate();
    this->GetWorld().KeepAcrossScenes(this->GetGameObject());
  }
};

}  // namespace game
