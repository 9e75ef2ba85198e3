#pragma once
// The key counter shown when the player picks up a key in a mission: the
// counter slides in with the keys held before this one lit, the new key
// flies to its slot and lights it, and the counter slides out and hides.
// With more keys than slots the last slot takes the new key.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

class KeyLootView : public engine::Component {
  ENGINE_COMPONENT(KeyLootView)

  static constexpr std::string_view kSound = "KeyCollect";
  static constexpr float kSlideTime = 0.5f;

  std::int32_t keyCount = 0;
  std::vector<engine::Handle<engine::Image>> keyIcons;
  std::vector<engine::Handle<engine::RectTransform>> targetTrans;
  engine::Handle<engine::RectTransform> keyItemTrans;
  engine::Handle<engine::RectTransform> keyAmountViewRectTrans;

  template <typename F>
  static void Describe(F& f) {
    f.Add("keyIcons", &KeyLootView::keyIcons);
    f.Add("targetTrans", &KeyLootView::targetTrans);
    f.Add("keyItemTrans", &KeyLootView::keyItemTrans);
    f.Add("keyAmountViewRectTrans", &KeyLootView::keyAmountViewRectTrans);
  }

 protected:
  void OnStart() override;

 private:
  engine::Routine Show();
  void Light(std::int32_t icon, bool lit);
  void SlideCounter(float x);
};

}  // namespace game
