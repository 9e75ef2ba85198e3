#pragma once
// Dots that come and go after a label's text ("Loading1", then "Loading1.  ",
// "Loading1.. ", "Loading1..." and back), one step every `Time` seconds. The
// dots always take three characters, so the label never changes width.

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/ui/effects/FreshOnCopy.h"

namespace game {

class TextAnimation : public engine::Component {
  ENGINE_COMPONENT(TextAnimation)

  // The steps of one round, each shown after ShowText for `Time` seconds.
  static constexpr std::array<std::string_view, 7> kDots = {"   ", ".  ", ".. ", "...",
                                                            ".. ", ".  ", "   "};

  float Time = 0.3f;                 // seconds per step
  engine::Handle<engine::Text> txt;  // this object's own label when not set
  bool OnShowAtStart = false;
  std::string ShowText = "Loading1";

  template <typename F>
  static void Describe(F& f) {
    f.Add("Time", &TextAnimation::Time);
    f.Add("txt", &TextAnimation::txt);
    f.Add("OnShowAtStart", &TextAnimation::OnShowAtStart);
    f.Add("ShowText", &TextAnimation::ShowText);
  }

  // Starts the dots over from the first step (once the object is active).
  void OnShow();
  // Empties the label and stops the dots.
  void OnHide();
  // Shows `text` before the dots from now on, starting over.
  void SetText(std::string text);

 protected:
  void OnEnable() override;
  void OnStart() override;

 private:
  engine::Routine Animate();
  engine::Text* Label();

  FreshOnCopy<engine::RoutineHandle> animation_;
};

}  // namespace game
