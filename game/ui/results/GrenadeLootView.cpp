/*
 * Plays the grenade payout as a count-up towards a stock that already includes the win.
 * SpawmGrenadeEffect shows the view, slides the counter in and sends out pooled copies; each
 * copy's arrival calls Landed, which raises the count. inFlight_ tracks the landings still due,
 * and the last one starts Return, which slides the counter out and hides the object.
 */
#include "game/ui/results/GrenadeLootView.h"

#include <glm/vec2.hpp>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiTweens.h"
#include "game/core/SmartPool.h"
#include "game/data/DataController.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

void GrenadeLootView::SlideCounter(float x) {
  if (engine::RectTransform* counter = grenadeAmountViewRectTrans.Get())
    engine::TweenAnchorPosX(*counter, x, kSlideTime);
}

void GrenadeLootView::SpawmGrenadeEffect(const glm::vec3& spawnPos, std::int32_t won) {
  GetGameObject().SetActive(true);
  if (IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get()) audio->PlaySfx(kSound, 1.0f);
  const DataController* data = DataController::Instance();
  // Starts below the stock by the number won: with 12 in stock and 3 won it shows 9, and three
  // landings bring it to 12.
  amount = (data ? data->Grenade() : 0) - won;
  if (engine::Text* label = grenadeTxt.Get()) label->SetText(std::to_string(amount));
  // A slide-out left from an earlier win would otherwise hide the view while new grenades fly.
  StopRoutine(return_);
  SlideCounter(-100.0f);
  const ItemProp* proto = grenadeTemplate.Get();
  engine::RectTransform* target = targetRectTrans.Get();
  auto* pool = Korvane::Tools::SmartPool::Instance();
  // Added in full before the loop, because Landed may run inside it; counting one by one would
  // reach zero early and start Return too soon.
  inFlight_ += won;
  for (std::int32_t i = 0; i < won; ++i) {
    engine::GameObject* copy =
        proto && target && pool ? pool->Spawn(&proto->GetGameObject(), GetGameObject()) : nullptr;
    ItemProp* grenade = copy ? copy->GetComponent<ItemProp>() : nullptr;
    if (!grenade) {
      // Nothing to fly: the counter still ends on the stock.
      Landed();
      continue;
    }
    copy->SetActive(true);
    grenade->MoveTween(target->GetTransform().position(), spawnPos, glm::vec2(150.0f),
                       target->sizeDelta(), kFlightTime, 0.05f * static_cast<float>(i) + 0.05f,
                       [self = engine::Handle<GrenadeLootView>(this),
                        flown = engine::Handle<engine::GameObject>(copy)] {
                         if (engine::GameObject* g = flown.Get())
                           if (auto* p = Korvane::Tools::SmartPool::Instance()) p->Despawn(*g);
                         if (GrenadeLootView* view = self.Get()) view->Landed();
                       });
  }
}

void GrenadeLootView::Landed() {
  ++amount;
  if (engine::Text* label = grenadeTxt.Get()) label->SetText(std::to_string(amount));
  if (--inFlight_ > 0) return;
  inFlight_ = 0;
  if (GetGameObject().activeInHierarchy()) return_ = StartRoutine(Return());
}

// Hides the object only after the slide has had its full kSlideTime, 0.75 seconds after the last
// landing.
engine::Routine GrenadeLootView::Return() {
  co_await engine::WaitForSeconds(0.25f);
  SlideCounter(100.0f);
  co_await engine::WaitForSeconds(kSlideTime);
  GetGameObject().SetActive(false);
}

}  // namespace game
