#include "game/bot/HudScreenReader.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/LayerConfig.h"
#include "game/mission/FightLinks.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"
#include "game/player/BodyPartControl.h"
#include "game/ui/GamePlayMenu.h"
#include "game/ui/GamePlayUIManager.h"
#include "game/ui/PlayerUIControl.h"
#include "game/ui/TryWeaponPanelControl.h"
#include "game/ui/WeaponUIEquipment.h"

namespace game::bot {
namespace {

// Where a body without a chest zone is aimed: this high above its feet.
constexpr float kChestHeight = 1.3f;
// A hit this close short of the chest is the body's own surface.
constexpr float kSurface = 0.35f;
// What stops a look: scenery, props and bodies; not the player's own
// colliders behind the camera's shoulder, triggers or the enemies' sensors.
constexpr std::uint32_t kSightMask =
    GameLayers::Mask(GameLayers::Default) | GameLayers::Mask(GameLayers::Enemy) |
    GameLayers::Mask(GameLayers::Obstacle) | GameLayers::Mask(GameLayers::Prop);

bool Shown(const engine::GameObject* object) {
  return object && object->activeInHierarchy();
}

template <typename C>
const engine::GameObject* ObjectOf(const engine::Handle<C>& handle) {
  const C* c = handle.Get();
  return c ? &c->GetGameObject() : nullptr;
}

ScreenButton ButtonOf(const engine::GameObject* object) {
  ScreenButton button;
  if (!Shown(object)) return button;
  const auto* rect = object->GetComponent<engine::RectTransform>();
  if (!rect) return button;
  button.shown = true;
  button.rect = engine::GetScreenRect(*rect);
  return button;
}

// The whole number a label shows, if it shows one.
std::optional<std::int32_t> NumberOn(const engine::Text* label) {
  if (!label || !Shown(&label->GetGameObject())) return std::nullopt;
  const std::string& text = label->text();
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

bool Within(const engine::Transform& t, const engine::Transform& root) {
  for (const engine::Transform* p = &t; p; p = p->GetParent())
    if (p == &root) return true;
  return false;
}

// The skip button of the trial offer while the offer is on screen.
ScreenButton ReadOffer(engine::World& world) {
  const auto* hud = dynamic_cast<const GamePlayUIManager*>(MissionLinks::Of(world).hud.Get());
  const engine::GameObject* panel = hud ? hud->goTryWeaponPanel.Get() : nullptr;
  const auto* offer = panel ? panel->GetComponent<TryWeaponPanelControl>() : nullptr;
  return offer ? ButtonOf(ObjectOf(offer->skipBtn)) : ScreenButton{};
}

}  // namespace

void HudScreenReader::Read(engine::World& world, ScreenView& view) {
  view.enemies.clear();
  view.weapons.clear();
  view.inMission = false;
  view.controlsShown = false;
  view.skipOffer = ReadOffer(world);
  // The camera whose picture fills the screen: the scope's while the sniper
  // rifle is up (the mission camera is switched off then), else the main one.
  const engine::Camera* camera = engine::Camera::Rendering(world);
  if (!camera) return;
  view.size = {static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight())};
  view.crosshair = view.size * 0.5f;
  ReadHud(world, view);
  if (!view.inMission) return;
  ReadEnemies(world, *camera, view);
}

void HudScreenReader::ReadHud(engine::World& world, ScreenView& view) {
  FightLinks& links = FightLinks::Of(world);
  auto* controls = dynamic_cast<PlayerUIControl*>(links.controls.Get());
  auto* menu = dynamic_cast<GamePlayMenu*>(links.hud.Get());
  if (!controls || !menu || !controls->GetGameObject().activeInHierarchy()) return;
  view.inMission = true;
  view.controlsShown = Shown(controls->goDisplay.Get());
  view.fire = ButtonOf(ObjectOf(controls->shootBtn));
  view.reload = ButtonOf(ObjectOf(controls->reloadBtn));
  view.heal = ButtonOf(ObjectOf(controls->healBtn));
  view.grenade = ButtonOf(ObjectOf(controls->grenadeBtn));
  view.reloadDialShown = Shown(ObjectOf(controls->reloadImg));
  for (const auto& handle : controls->weaponUIEquipments) {
    const WeaponUIEquipment* equipment = handle.Get();
    if (!equipment) continue;
    WeaponButton button;
    static_cast<ScreenButton&>(button) = ButtonOf(&equipment->GetGameObject());
    if (!button.shown) continue;
    button.weapon = equipment->weaponType;
    // The equipped look is what shows which weapon is in hand.
    button.equipped = Shown(equipment->goEquip.Get());
    button.rounds = NumberOn(equipment->ammoTxt.Get());
    view.weapons.push_back(button);
  }
  const engine::CanvasGroup* alarm = menu->alarmCanvasGroup.Get();
  const engine::Image* fill = menu->alarmFillImg.Get();
  view.alarm = alarm && fill && Shown(&alarm->GetGameObject()) && alarm->alpha > 0.0f &&
                       Shown(&fill->GetGameObject())
                   ? fill->fillAmount()
                   : 0.0f;
  view.danger = Shown(menu->goDanger.Get());
  view.health = NumberOn(menu->healthTxt.Get());
  view.medKits = NumberOn(menu->medKitTxt.Get()).value_or(0);
  view.grenades = NumberOn(menu->grenadeTxt.Get()).value_or(0);
}

HudScreenReader::Body& HudScreenReader::BodyOf(EnemyBase& enemy) {
  auto found = std::find_if(bodies_.begin(), bodies_.end(),
                            [&](const Body& b) { return b.enemy.Get() == &enemy; });
  if (found != bodies_.end()) return *found;
  // A body first seen: its hit zones, looked up once, the chest first, then
  // the head, then the rest as the body lists them.
  std::erase_if(bodies_, [](const Body& b) { return !b.enemy.Get(); });
  Body body;
  body.enemy = &enemy;
  parts_.clear();
  enemy.GetGameObject().GetComponentsInChildren(parts_);
  std::stable_sort(parts_.begin(), parts_.end(),
                   [](const BodyPartControl* a, const BodyPartControl* b) {
                     const auto rank = [](BoneType bone) {
                       return bone == BoneType::Spine ? 0 : bone == BoneType::Head ? 1 : 2;
                     };
                     return rank(a->boneType) < rank(b->boneType);
                   });
  for (BodyPartControl* part : parts_) body.parts.emplace_back(part);
  bodies_.push_back(std::move(body));
  return bodies_.back();
}

bool InLineOfSight(engine::World& world, glm::vec3 from, glm::vec3 to,
                   const engine::Transform& body) {
  const glm::vec3 line = to - from;
  const float distance = glm::length(line);
  if (distance <= 0.0f) return true;
  engine::RaycastHit hit;
  if (!world.Service<engine::PhysicsWorld>().Raycast(from, line / distance, distance, hit,
                                                     kSightMask, engine::QueryTriggers::Ignore))
    return true;
  return hit.distance >= distance - kSurface ||
         (hit.collider && Within(hit.collider->GetTransform(), body));
}

bool HudScreenReader::See(engine::World& world, const engine::Camera& camera, glm::vec3 eye,
                          glm::vec3 point, const engine::Transform& body, ScreenView& view) const {
  const glm::vec3 screen = camera.WorldToScreenPoint(point);
  if (screen.z <= 0.0f || screen.x < 0.0f || screen.y < 0.0f || screen.x > view.size.x ||
      screen.y > view.size.y)
    return false;
  if (!InLineOfSight(world, eye, point, body)) return false;
  view.enemies.push_back({{screen.x, screen.y}, glm::length(point - eye)});
  return true;
}

void HudScreenReader::ReadEnemies(engine::World& world, const engine::Camera& camera,
                                  ScreenView& view) {
  const GameManager* manager = GameManager::Instance();
  const LevelControl* level = manager ? manager->levelControl.Get() : nullptr;
  if (!level) return;
  const glm::vec3 eye = camera.position();
  for (const LiveEnemy& live : level->enemyControlList) {
    EnemyBase* enemy = live.enemy.Get();
    if (!enemy || !enemy->GetGameObject().activeInHierarchy()) continue;
    // The first zone of the body in sight is where the bot aims: the chest
    // when it shows, else whatever shows above or beside the cover.
    const Body& body = BodyOf(*enemy);
    bool any = false;
    for (const engine::Handle<BodyPartControl>& handle : body.parts) {
      const BodyPartControl* part = handle.Get();
      if (!part) continue;
      any = true;
      if (See(world, camera, eye, part->GetTransform().position(), enemy->GetTransform(), view))
        break;
    }
    if (!any)
      See(world, camera, eye,
          enemy->GetTransform().position() + glm::vec3(0.0f, kChestHeight, 0.0f),
          enemy->GetTransform(), view);
  }
  // Nearest first; ties by place on the screen, so the order never depends
  // on the list's (and a sort that needs no buffer allocates nothing).
  std::sort(view.enemies.begin(), view.enemies.end(), [](const SeenEnemy& a, const SeenEnemy& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    if (a.screen.x != b.screen.x) return a.screen.x < b.screen.x;
    return a.screen.y < b.screen.y;
  });
}

}  // namespace game::bot
