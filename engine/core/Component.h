#pragma once
// Behaviour attached to a game object, and its life cycle.
//
//   created     OnCreate: once, when the component is added to an object that
//               is active in the hierarchy, else when the object first becomes so
//   enabled     OnEnable: whenever its flag is set and its object and every
//               parent are active
//   first run   OnStart: once, in the frame after it was first enabled, before
//               its first Update
//   update      FixedUpdate, Update, LateUpdate while enabled and started
//   disabled    OnDisable: whenever it stops being enabled
//   destroyed   OnDestroy: at the end of the frame of Destroy (created ones only)
// plus OnApplicationFocus, OnApplicationPause and OnApplicationQuit.

#include <memory>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Routine;
class RoutineHandle;

class Component : public Object {
 public:
  Component() = default;
  // A copy keeps the enabled flag and the fields of the derived class; it
  // belongs to no object until one adopts it.
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override;

  // Every concrete component implements these; ENGINE_COMPONENT writes them.
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual std::string_view TypeName() const = 0;

  GameObject& GetGameObject() const { return *owner_; }
  Transform& GetTransform() const;
  World& GetWorld() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled flag set, object and every parent active, created and not destroyed.
  bool IsActiveAndEnabled() const { return isEnabledNow_; }
  bool IsStarted() const { return started_; }

  // Routines belong to this component's object (see engine/routine).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& routine);
  void StopAllRoutines();

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class World;

  // Brings the running state in line with flag, hierarchy and life cycle.
  void RefreshEnabled();

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool isEnabledNow_ = false;
  bool started_ = false;
  bool pendingStart_ = false;
  bool destroying_ = false;
  bool destroyRequested_ = false;  // Destroy(component) was called this frame
  int updateIndex_ = -1;
};

}  // namespace engine

// Put at the top of every concrete component class.
#define ENGINE_COMPONENT(Type)                                  \
 public:                                                        \
  std::unique_ptr<::engine::Component> Clone() const override { \
    return std::make_unique<Type>(*this);                       \
  }                                                             \
  std::string_view TypeName() const override {                  \
    return #Type;                                               \
  }                                                             \
  static constexpr std::string_view StaticTypeName() {          \
    return #Type;                                               \
  }                                                             \
                                                                \
 public:
