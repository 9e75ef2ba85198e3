#pragma once
// The points a level places: covers for the player and for enemies, the
// support-camera settings of a player cover, and the trigger points where the
// player picks up a rocket launcher or mounts a machine gun.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsEvents.h"
#include "game/core/GameEnums.h"

namespace game {

// A cover position (the object's pose) and how it is used.
class Point : public engine::Component {
  ENGINE_COMPONENT(Point)

  CoverType coverType = CoverType::LowCover;
  CoverDirection coverDirection = CoverDirection::Left;

  template <typename F>
  static void Describe(F& f) {
    f.Add("coverType", &Point::coverType);
    f.Add("coverDirection", &Point::coverDirection);
  }
};

// Where the support camera of a player cover stands, and how it frames him.
class SupCamPoint : public engine::Component {
  ENGINE_COMPONENT(SupCamPoint)

  float distance = 3.0f;
  float verticalArmLenght = 0.5f;

  template <typename F>
  static void Describe(F& f) {
    f.Add("distance", &SupCamPoint::distance);
    f.Add("verticalArmLenght", &SupCamPoint::verticalArmLenght);
  }
};

// A cover for the player. While he heads for or holds a cover with a
// support-camera point, the view uses the support camera placed there.
class PlayerPoint : public Point {
  ENGINE_COMPONENT(PlayerPoint)

  engine::Handle<SupCamPoint> supCamPoint;  // may be empty

  template <typename F>
  static void Describe(F& f) {
    Point::Describe(f);
    f.Add("supCamPoint", &PlayerPoint::supCamPoint);
  }
};

// A cover for enemies, with the covers a soldier may move on to from here.
class EnemyPoint : public Point {
  ENGINE_COMPONENT(EnemyPoint)

  // True while an enemy holds or heads for the point. Not authored: every
  // point starts free when it is created.
  bool isTargeted = false;
  std::vector<engine::Handle<EnemyPoint>> nextPoint;
  // Where the kill camera stands when the mission's last enemy dies here;
  // may be empty.
  engine::Handle<engine::GameObject> killCamPoint;

  // A uniformly random entry of nextPoint, or null when there is none.
  EnemyPoint* GetNextPoint() const;

  template <typename F>
  static void Describe(F& f) {
    Point::Describe(f);
    f.Add("nextPoint", &EnemyPoint::nextPoint);
    f.Add("killCamPoint", &EnemyPoint::killCamPoint);
  }

 protected:
  void OnCreate() override { isTargeted = false; }
};

// A trigger volume by a rocket launcher: the player who walks in takes it up.
class RocketPoint : public engine::Component, public engine::PhysicsEvents {
  ENGINE_COMPONENT(RocketPoint)

  // The launcher placed at the point.
  engine::Handle<engine::GameObject> rocketControl;

  void OnTriggerEnter(engine::Collider& other) override;

  template <typename F>
  static void Describe(F& f) {
    f.Add("rocketControl", &RocketPoint::rocketControl);
  }

 protected:
  // The point's own colliders are its trigger volume.
  void OnCreate() override;
};

// A fixed machine-gun position. When it first runs it sets up the machine gun
// the player has equipped ("Weapon/" and the weapon's ID), standing on the
// point; the player who walks into its trigger volume mounts it.
class MachineGunSpawnPoint : public engine::Component, public engine::PhysicsEvents {
  ENGINE_COMPONENT(MachineGunSpawnPoint)

  // The gun set up at the point; empty until then, or when it has no template.
  engine::Handle<engine::GameObject> machineGunControl;

  void OnTriggerEnter(engine::Collider& other) override;

 protected:
  // The point's own colliders are its trigger volume.
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace game
