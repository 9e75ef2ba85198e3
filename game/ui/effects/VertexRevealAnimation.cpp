/*
 * Fades a label in or out by rewriting its characters' vertex colours in timed passes. Both start
 * methods stop the running routine and launch Animate, which calls Pass until it reports that
 * nothing is left to fade. Animate owns the window's two ends: Pass moves the front one, Animate
 * the back one. The shared state is the alpha held in the text's own vertex colours, so each pass
 * continues from what the last one left there.
 */
#include "game/ui/effects/VertexRevealAnimation.h"

#include <algorithm>
#include <span>

#include "engine/core/GameObject.h"
#include "engine/ui/RichText.h"

namespace game {

namespace {

std::uint8_t TintRevealChannel(std::uint8_t channel, float tint) {
  // Adding 0.5 before the cast, which truncates, rounds to the nearest value, so a tint of 1
  // leaves a channel unchanged.
  return static_cast<std::uint8_t>(std::clamp(channel * tint + 0.5f, 0.0f, 255.0f));
}

}  // namespace

engine::Text* VertexRevealAnimation::Label() const {
  return GetGameObject().GetComponent<engine::Text>();
}

int VertexRevealAnimation::FadeStep() const {
  // A spread of 10 gives 25, so a character takes 11 passes: ten reach 250 and the last is capped
  // at 255. A spread below 1 counts as 1, and one above 255 still gives a step of 1, without which
  // the fade would never end.
  return std::max(255 / std::max(RolloverCharacterSpread, 1), 1);
}

float VertexRevealAnimation::PassInterval() const {
  // FadeSpeed 1 gives 0.24 seconds; from 25 upwards the wait is 0.
  return std::max(0.25f - 0.01f * FadeSpeed, 0.0f);
}

void VertexRevealAnimation::StartAnimateVertexFadeInColors() {
  StopRoutine(*animation_);
  engine::Text* text = Label();
  if (!text) return;
  text->ForceMeshUpdate();
  for (engine::TextCharacter& c : text->MutableCharacters())
    if (c.isVisible)
      for (engine::Color32& v : c.vertexColors) v.w = 0;
  text->UpdateVertexData();
  animation_ = StartRoutine(Animate(true));
}

void VertexRevealAnimation::StartAnimateVertexFadeOutColors() {
  StopRoutine(*animation_);
  if (!Label()) return;
  animation_ = StartRoutine(Animate(false));
}

void VertexRevealAnimation::StopAnimateVertexFadeInColors() {
  StopRoutine(*animation_);
  if (engine::Text* text = Label()) {
    for (engine::TextCharacter& c : text->MutableCharacters())
      for (engine::Color32& v : c.vertexColors) v.w = 255;
    text->UpdateVertexData();
  }
  OnCompleteAnimationFadeIn.Invoke();
}

bool VertexRevealAnimation::Pass(int& first, int last, bool fadeIn) {
  engine::Text* text = Label();
  if (!text) return true;
  std::span<engine::TextCharacter> chars = text->MutableCharacters();
  const int count = static_cast<int>(chars.size());
  const int step = FadeStep();
  const glm::vec4& tint = fadeIn ? ColorTintFadeIn : ColorTint;
  // The text may have become shorter since the last pass; an empty one gives -1, so the loop is
  // skipped and the pass reports the end.
  last = std::min(last, count - 1);
  for (int i = first; i <= last; ++i) {
    engine::TextCharacter& c = chars[static_cast<size_t>(i)];
    if (!c.isVisible) continue;
    for (engine::Color32& v : c.vertexColors) {
      const int alpha = fadeIn ? std::min(v.w + step, 255) : std::max(v.w - step, 0);
      // The tint multiplies the colour already stored, so it builds up: with 0.5, a channel of 200
      // becomes 100, then 50.
      v = engine::Color32(TintRevealChannel(v.x, tint.x), TintRevealChannel(v.y, tint.y),
                          TintRevealChannel(v.z, tint.z), static_cast<std::uint8_t>(alpha));
    }
  }
  text->UpdateVertexData();
  const std::uint8_t done = fadeIn ? 255 : 0;
  // Characters that draw nothing have nothing to fade.
  while (first < count && (!chars[static_cast<size_t>(first)].isVisible ||
                           chars[static_cast<size_t>(first)].vertexColors[0].w == done))
    ++first;
  return first >= count;
}

engine::Routine VertexRevealAnimation::Animate(bool fadeIn) {
  int first = 0;
  int current = 0;
  for (;;) {
    if (Pass(first, current, fadeIn)) break;
    const engine::Text* text = Label();
    const int last = text ? text->characterCount() - 1 : 0;
    // The back end stops at the last character, and passes go on there until the tail has faded
    // too.
    current = std::min(current + 1, std::max(last, 0));
    co_await engine::WaitForSeconds(PassInterval());
  }
  if (fadeIn) OnCompleteAnimationFadeIn.Invoke();
}

}  // namespace game
