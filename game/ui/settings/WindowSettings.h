#pragma once
// The desktop window's settings, as the game decides them: fullscreen (the
// integer preference "fullscreen", 1 = on, switched by F11 and from the
// settings popup), the window's place and size kept between runs
// ("windowX", "windowY", "windowWidth", "windowHeight"), and the game held
// still while the window is minimised: time stands (time scale 0) and the
// music is muted, both as they were again once it is restored.

#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/WindowState.h"

namespace game {

class WindowSettings final : public engine::Component {
  ENGINE_COMPONENT(WindowSettings)
  WindowSettings() = default;
  WindowSettings(const WindowSettings& other);

  static constexpr std::string_view kFullscreenKey = "fullscreen";
  static constexpr std::string_view kWindowXKey = "windowX";
  static constexpr std::string_view kWindowYKey = "windowY";
  static constexpr std::string_view kWindowWidthKey = "windowWidth";
  static constexpr std::string_view kWindowHeightKey = "windowHeight";
  static constexpr std::string_view kToggleKey = "f11";

  // Put the saved place and size back when the game starts (off when the
  // command line asked for a size).
  bool restorePlacement = true;

  template <typename F>
  static void Describe(F& f) {
    f.Add("restorePlacement", &WindowSettings::restorePlacement);
  }

  // "fullscreen" is 1. Writing stores it and asks the window to follow.
  static bool Fullscreen();
  static void SetFullscreen(bool on);
  // The place and size saved last; nothing before the first or when a
  // saved size is not a size.
  static std::optional<engine::WindowPlacement> SavedPlacement();
  static void SavePlacement(const engine::WindowPlacement& placement);

  bool IsHolding() const { return holding_; }

 protected:
  void OnStart() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnWindowEvent(const engine::WindowEvent& event);
  void Hold(bool minimized);

  int listener_ = 0;
  bool holding_ = false;
  float heldTimeScale_ = 1.0f;
  bool heldMusicMute_ = false;
};

}  // namespace game
