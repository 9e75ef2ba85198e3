#pragma once
// A standing figure built in code for the damage tests: a training target
// with its health, a kinematic body part on each of a few bones on the
// "Enemy" layer, a sensor on "EnemySensor" and a health bar that records
// what it was shown.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerConfig.h"
#include "game/enemies/EnemySensor.h"
#include "game/enemies/TrainingTarget.h"
#include "game/mission/FightLinks.h"
#include "game/player/BodyPartControl.h"

namespace game::body_test {

class RecordingHealthBar : public engine::Component, public IHealthBarView {
  ENGINE_COMPONENT(RecordingHealthBar)
  struct Shown {
    std::int32_t damage;
    float fill;
    bool head;
  };
  std::vector<Shown> shown;
  void UpdateHealth(std::int32_t damage, float fillAmount, bool isHeadShot) override {
    shown.push_back({damage, fillAmount, isHeadShot});
  }
};

class RecordingHud : public engine::Component, public IFightHud {
  ENGINE_COMPONENT(RecordingHud)
  std::vector<BadgeType> badges;
  void SetAlarm(bool, float, std::function<void()>) override {}
  void UpdateHealthText(std::int32_t) override {}
  void UpdateGrenadeText() override {}
  void UpdateMedKitText() override {}
  void ShowBadge(BadgeType type) override { badges.push_back(type); }
  void OnFail() override {}

 protected:
  void OnCreate() override { FightLinks::Of(GetWorld()).hud.Set(*this, *this); }
};

struct Figure {
  engine::GameObject* root = nullptr;
  TrainingTarget* target = nullptr;
  EnemyHealth* health = nullptr;
  RecordingHealthBar* bar = nullptr;
  BodyPartControl* head = nullptr;
  BodyPartControl* spine = nullptr;
  BodyPartControl* arm = nullptr;  // catches no bullets once dead
};

inline BodyPartControl& AddPart(engine::GameObject& root, EnemyHealth& health,
                                const std::string& name, BoneType type, const glm::vec3& local,
                                bool deactiveWhenDead) {
  engine::GameObject& bone = root.CreateChild(name);
  bone.SetLayer(GameLayers::Enemy);
  bone.GetTransform().SetLocalPosition(local);
  bone.AddComponent<engine::SphereCollider>(0.15f);
  auto& rb = bone.AddComponent<engine::Rigidbody>();
  rb.SetIsKinematic(true);
  auto& part = bone.AddComponent<BodyPartControl>();
  part.boneType = type;
  part.health = &health;
  part.rb = &rb;
  part.deactiveWhenDead = deactiveWhenDead;
  return part;
}

// A figure of `maxHP` standing at `position`, facing +Z.
inline Figure MakeFigure(engine::World& world, const std::string& name, const glm::vec3& position,
                         std::int32_t maxHP = 1000) {
  Figure f;
  f.root = &world.CreateObject(name);
  f.root->GetTransform().SetPosition(position);
  // The bar first: the health finds it on a child when it is created.
  f.bar = &f.root->CreateChild("HealthBar").AddComponent<RecordingHealthBar>();
  f.health = &f.root->AddComponent<EnemyHealth>();
  f.target = &f.root->AddComponent<TrainingTarget>();
  f.health->enemyController = f.target;
  f.target->enemyHealth = f.health;
  f.head = &AddPart(*f.root, *f.health, "Head", BoneType::Head, {0, 1.7f, 0}, false);
  f.spine = &AddPart(*f.root, *f.health, "Spine", BoneType::Spine, {0, 1.2f, 0}, false);
  f.arm = &AddPart(*f.root, *f.health, "LeftArm", BoneType::LeftArm, {0.4f, 1.4f, 0}, true);
  auto& body = f.root->AddComponent<CharactorAnimatorController>();
  body.bodyPartControls = {f.spine, f.head, f.arm};
  f.target->animatorController = &body;
  engine::GameObject& sensor = f.root->CreateChild("Sensor");
  sensor.SetLayer(GameLayers::EnemySensor);
  sensor.GetTransform().SetLocalPosition({0, 1.0f, 0});
  auto& box = sensor.AddComponent<engine::BoxCollider>(glm::vec3(0.6f, 1.9f, 0.4f));
  box.SetIsTrigger(true);
  auto& s = sensor.AddComponent<EnemySensor>();
  s.spineControl = f.spine;
  s.enemyHealth = f.health;
  f.target->Init(1, MoveType::Walk, false, maxHP, WeaponType::SMG, 10, 1.0f);
  return f;
}

}  // namespace game::body_test
