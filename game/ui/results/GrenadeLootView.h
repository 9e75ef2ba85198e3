#pragma once
// The grenade counter that slides in when the airdrop pays grenades: one
// grenade flies from the chest to the counter for each one won, and the
// counter ticks up as each lands, then slides out and hides.

#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/props/ItemProp.h"

namespace game {

class GrenadeLootView : public engine::Component {
  ENGINE_COMPONENT(GrenadeLootView)

  static constexpr std::string_view kSound = "reward_pop";
  static constexpr float kSlideTime = 0.5f;
  static constexpr float kFlightTime = 0.8f;

  std::int32_t amount = 0;  // the count shown
  engine::Handle<engine::Text> grenadeTxt;
  engine::Handle<ItemProp> grenadeTemplate;  // hidden; copied from the pool for each grenade
  engine::Handle<engine::RectTransform> targetRectTrans;
  engine::Handle<engine::RectTransform> grenadeAmountViewRectTrans;

  template <typename F>
  static void Describe(F& f) {
    f.Add("grenadeTxt", &GrenadeLootView::grenadeTxt);
    f.Add("grenadeTemplate", &GrenadeLootView::grenadeTemplate);
    f.Add("targetRectTrans", &GrenadeLootView::targetRectTrans);
    f.Add("grenadeAmountViewRectTrans", &GrenadeLootView::grenadeAmountViewRectTrans);
  }

  // `won` grenades (already added to the stock) fly from `spawnPos`.
  void SpawmGrenadeEffect(const glm::vec3& spawnPos, std::int32_t won);

 private:
  void Landed();
  engine::Routine Return();
  void SlideCounter(float x);

  std::int32_t inFlight_ = 0;
  engine::RoutineHandle return_;
};

}  // namespace game
