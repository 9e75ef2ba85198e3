#pragma once
// A frame-time read-out over everything else on the screen: a white line
// "16.7 ms (60 fps)" at the top left, smoothed over about ten frames of real
// time, and a red "Version: ..." line 50 pixels below it. Both are 2 % of
// the screen's height tall. Put it on an object outside any canvas: it makes
// its own canvas, on top of every other.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class FPSDisplay : public engine::Component {
  ENGINE_COMPONENT(FPSDisplay)

  static constexpr float kSmoothing = 0.1f;       // of each frame's change
  static constexpr float kVersionOffset = 50.0f;  // pixels below the top
  static constexpr int kOverlayOrder = 32767;     // above every other canvas

  std::string Version;
  float deltaTime = 0.0f;  // smoothed real frame time, seconds

  template <typename F>
  static void Describe(F& f) {
    f.Add("Version", &FPSDisplay::Version);
  }

  // "16.7 ms (60 fps)" for a smoothed frame time of 1/60 s.
  static std::string FrameText(float smoothedSeconds);
  const engine::Text* FrameLabel() const { return frameTxt_.Get(); }
  const engine::Text* VersionLabel() const { return versionTxt_.Get(); }

 protected:
  void OnStart() override;
  void Update() override;
  void LateUpdate() override;

 private:
  engine::Text& MakeLabel(engine::GameObject& canvas, const char* name, const glm::vec4& color);
  void Place(engine::Text& label, float top, float width, float height);

  engine::Handle<engine::Text> frameTxt_;
  engine::Handle<engine::Text> versionTxt_;
};

}  // namespace game
