#include "game/weapons/Crosshair.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/FieldTween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "game/core/LayerConfig.h"
#include "game/data/DataController.h"
#include "game/mission/FightLinks.h"

namespace game {
namespace {

constexpr glm::vec4 kOnTarget{0.0f, 1.0f, 0.0f, 1.0f};
constexpr glm::vec4 kOffTarget{1.0f, 1.0f, 1.0f, 1.0f};
// Without a soldier's figure the widgets open as for a steady hand, and a
// figure of 0 never divides the spread by nothing.
constexpr float kDefaultHandStability = 100.0f;
constexpr float kKickWidth = 10.0f;
constexpr float kKickTime = 0.05f;

void SetColour(const engine::Handle<engine::Image>& line, const glm::vec4& colour) {
  if (engine::Image* image = line.Get()) image->SetColor(colour);
}

// Lines are placed from the widget's centre; a line with a rectangle keeps
// the place in its anchored position, which its layout would restore.
void Put(const engine::Handle<engine::Image>& line, glm::vec2 at) {
  engine::Image* image = line.Get();
  if (!image) return;
  if (auto* rect = image->GetGameObject().GetComponent<engine::RectTransform>())
    rect->SetAnchoredPosition(at);
  else
    image->GetTransform().SetLocalPosition({at, 0.0f});
}

engine::Tween ToCentre(engine::Image& image, float time) {
  if (auto* rect = image.GetGameObject().GetComponent<engine::RectTransform>())
    return engine::TweenAnchorPos(*rect, glm::vec2(0.0f), time);
  return engine::TweenLocalMove(image.GetTransform(), glm::vec3(0.0f), time);
}

float EquippedHandStability(engine::World& world) {
  DataController* data = RegisteredIn<DataController>(&world);
  const SoldierInGameData* soldier = data ? data->GetCurrentSoldierIngameData() : nullptr;
  if (!soldier || soldier->soldierStat.handStability <= 0) return kDefaultHandStability;
  return static_cast<float>(soldier->soldierStat.handStability);
}

}  // namespace

bool Crosshair::OnTarget() const {
  const IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get();
  const LayerConfig* layers = RegisteredIn<LayerConfig>(&GetWorld());
  return camera && layers && camera->IsAimTarget(layers->shootMask);
}

void Crosshair::Colour(const glm::vec4& colour) {
  SetColour(crosshairTopLineImg, colour);
  SetColour(crosshairBotLineImg, colour);
  SetColour(crosshairLeftLineImg, colour);
  SetColour(crosshairRightLineImg, colour);
}

void Crosshair::Update() {
  Colour(OnTarget() ? kOnTarget : kOffTarget);
}

float SpreadingCrosshair::Spread(float stability) const {
  return damping * stability / std::max(handStability, 1.0f);
}

void SpreadingCrosshair::OnEnable() {
  isStart = true;
  handStability = EquippedHandStability(GetWorld());
  offset = 0.0f;
  Place(Spread(startStability));
  const float time = OpeningTime();
  engine::Tween last;
  const bool vertical = SpreadsVertically();
  for (const auto* line :
       {&crosshairLeftLineImg, &crosshairRightLineImg, &crosshairTopLineImg, &crosshairBotLineImg})
    if (engine::Image* image = line->Get();
        image && (vertical || line == &crosshairLeftLineImg || line == &crosshairRightLineImg))
      last = ToCentre(*image, time).SetTarget(static_cast<engine::Component&>(*this));
  if (!last.IsActive()) {
    isStart = false;
    return;
  }
  const engine::Handle<SpreadingCrosshair> self(this);
  last.OnComplete([self] {
    if (SpreadingCrosshair* c = self.Get()) c->isStart = false;
  });
}

void SpreadingCrosshair::OnDisable() {
  // The opening tweens and the kick are all tied to this widget.
  GetWorld().Tweens().Kill(GetGameObject());
  kick_.Kill();
  offset = 0.0f;
  isStart = false;
}

void SpreadingCrosshair::Update() {
  Crosshair::Update();
  if (isStart) return;
  const IAimCamera* camera = FightLinks::Of(GetWorld()).camera.Get();
  Place(Spread(camera ? camera->GetStability() : 0.0f));
}

void SpreadingCrosshair::Shoot() {
  // A running kick is never restarted: the next one waits for it to end.
  if (!Kicks() || offset != 0.0f) return;
  // The return of the last kick holds the offset at zero: it must not hold
  // this one down.
  kick_.Kill();
  // Both tweens are tied to this widget, which the tweens check before every
  // call: a plain pointer is safe, and unlike a handle it fits in the
  // callbacks' own storage, so a shot allocates nothing.
  kick_ = engine::TweenField(*this, &SpreadingCrosshair::offset, kKickWidth, kKickTime)
              .SetEase(engine::Ease::InSine)
              .OnComplete([this] {
                // Back in one step: the return holds the kick at zero.
                kick_ = engine::To(
                            GetWorld(), [] { return 0.0f; }, [this](float v) { offset = v; }, 0.0f,
                            kKickTime)
                            .SetEase(engine::Ease::OutSine)
                            .SetWritesTo(*this)
                            .SetTarget(static_cast<engine::Component&>(*this));
              });
}

void SMGCrossHair::Place(float s) {
  const float d = s + offset;
  Put(crosshairTopLineImg, {0.0f, d});
  Put(crosshairBotLineImg, {0.0f, -d});
  Put(crosshairLeftLineImg, {-d, 0.0f});
  Put(crosshairRightLineImg, {d, 0.0f});
}

void ShotgunCrosshair::Place(float s) {
  Put(crosshairTopLineImg, {s, s + offset});
  Put(crosshairBotLineImg, {-s, -s - offset});
  Put(crosshairLeftLineImg, {-s - offset, s});
  Put(crosshairRightLineImg, {s + offset, -s});
}

void MachineGunCrossHair::Colour(const glm::vec4& colour) {
  SetColour(crosshairBotLineImg, colour);
  SetColour(crosshairLeftLineImg, colour);
  SetColour(crosshairRightLineImg, colour);
}

void MachineGunCrossHair::Place(float s) {
  Put(crosshairLeftLineImg, {-s, 0.0f});
  Put(crosshairRightLineImg, {s, 0.0f});
}

}  // namespace game
