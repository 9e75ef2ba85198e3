/*
 * Plays the key pickup as one timed routine, started by OnStart. Show reads the key total, works
 * out the landing slot, lights the icons before it, and then waits between the slide-in, the key's
 * flight and the slide-out. The waits have to cover the tweens they follow, since nothing here
 * listens for a tween's end.
 */
#include "game/ui/results/KeyLootView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/UiTweens.h"
#include "game/data/DataController.h"
#include "game/mission/MissionInterfaces.h"

namespace game {
namespace {

constexpr glm::vec4 kKeyViewLit{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kKeyViewDark{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

void KeyLootView::OnStart() {
  StartRoutine(Show());
}

void KeyLootView::Light(std::int32_t icon, bool lit) {
  // Show can pass a slot beyond the icons when targetTrans is the longer list, or when both lists
  // are empty.
  if (icon < 0 || icon >= static_cast<std::int32_t>(keyIcons.size())) return;
  if (engine::Image* image = keyIcons[static_cast<size_t>(icon)].Get())
    image->SetColor(lit ? kKeyViewLit : kKeyViewDark);
}

void KeyLootView::SlideCounter(float x) {
  if (engine::RectTransform* counter = keyAmountViewRectTrans.Get())
    engine::TweenAnchorPosX(*counter, x, kSlideTime);
}

engine::Routine KeyLootView::Show() {
  const DataController* data = DataController::Instance();
  const std::int32_t keys = data ? data->Key() : 0;
  keyCount = keys >= 2 ? keys : 1;
  // The slot the new key lands in; a player holding more keys than there
  // are slots sees it land in the last.
  const auto slots = static_cast<std::int32_t>(std::max(keyIcons.size(), targetTrans.size()));
  // With three slots, 2 keys give index 1 with icon 0 lit, and 5 keys give index 2 with icons 0
  // and 1 lit. The inner max keeps the index at 0 when there are no slots.
  const std::int32_t landing = std::min(keyCount, std::max(slots, 1)) - 1;
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(keyIcons.size()); ++i)
    Light(i, i < landing);
  SlideCounter(-100.0f);
  if (IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get()) audio->PlaySfx(kSound, 1.0f);
  co_await engine::WaitForSeconds(0.5f);
  engine::RectTransform* key = keyItemTrans.Get();
  const engine::RectTransform* target =
      landing < static_cast<std::int32_t>(targetTrans.size()) && landing >= 0
          ? targetTrans[static_cast<size_t>(landing)].Get()
          : nullptr;
  if (key) {
    engine::TweenScale(key->GetTransform(), 1.0f, 0.75f);
    if (target) engine::TweenMove(key->GetTransform(), target->GetTransform().position(), 0.75f);
  }
  // Longer than the 0.75 second flight, so the key arrives before it is hidden and its icon lights
  // up.
  co_await engine::WaitForSeconds(1.0f);
  if (key) key->GetGameObject().SetActive(false);
  Light(landing, true);
  SlideCounter(100.0f);
  co_await engine::WaitForSeconds(0.5f);
  GetGameObject().SetActive(false);
}

}  // namespace game
