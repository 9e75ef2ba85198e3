#pragma once
// A label that reveals itself character by character: every pass raises
// the opacity of a rolling window of characters by one step, and the window
// reaches one character further each pass, so the text fades in as a wave
// running from its first character to its last. Opacities are the vertex
// colours' alpha, 0 to 255.
//
//   step   = max(255 div RolloverCharacterSpread, 1)
//   passes = 0.25 - 0.01 x FadeSpeed seconds apart
//
// The window starts at the first character not yet fully shown and ends at
// the pass's current character; when the last character is fully shown
// OnCompleteAnimationFadeIn runs. The fade-out runs the same wave down to 0.

#include <cstdint>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEvent.h"
#include "game/ui/effects/FreshOnCopy.h"

namespace game {

class VertexRevealAnimation : public engine::Component {
  ENGINE_COMPONENT(VertexRevealAnimation)

  float FadeSpeed = 1.0f;
  int RolloverCharacterSpread = 10;
  glm::vec4 ColorTint{1.0f};        // multiplies the colours of the fade-out
  glm::vec4 ColorTintFadeIn{1.0f};  // and of the fade-in, each pass
  engine::UiEvent<> OnCompleteAnimationFadeIn;

  template <typename F>
  static void Describe(F& f) {
    f.Add("FadeSpeed", &VertexRevealAnimation::FadeSpeed);
    f.Add("RolloverCharacterSpread", &VertexRevealAnimation::RolloverCharacterSpread);
    f.Add("ColorTint", &VertexRevealAnimation::ColorTint);
    f.Add("ColorTintFadeIn", &VertexRevealAnimation::ColorTintFadeIn);
  }

  // The opacity a pass adds to (or takes from) each character of its window.
  int FadeStep() const;
  // Seconds between passes.
  float PassInterval() const;

  // Hides every character, then reveals them in passes (the first one now).
  void StartAnimateVertexFadeInColors();
  // Fades the characters out from where they are, in the same passes.
  void StartAnimateVertexFadeOutColors();
  // Ends the animation with every character fully shown, and says so.
  void StopAnimateVertexFadeInColors();
  bool IsAnimating() const { return animation_->IsRunning(); }

 private:
  engine::Routine Animate(bool fadeIn);
  // One pass over the window [first, last]; moves `first` past the
  // characters that are done. True once every character is.
  bool Pass(int& first, int last, bool fadeIn);
  engine::Text* Label() const;

  FreshOnCopy<engine::RoutineHandle> animation_;
};

}  // namespace game
