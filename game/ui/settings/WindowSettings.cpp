/*
 * Keeps the window's fullscreen state and placement in the preferences, and stills the game while
 * the window is minimised. On start the component sends the saved values to the window and then
 * listens to it; window events come back through OnWindowEvent, which updates the preferences or
 * calls Hold. The static functions need no component, so the settings popup calls them directly.
 */
#include "game/ui/settings/WindowSettings.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/core/PlayerPrefs.h"
#include "game/ui/AudioController.h"

namespace game {

namespace {

// Static callers have no component to ask for its world, so a current world must exist when this
// is called.
engine::WindowState& WindowStateOfCurrentWorld() {
  return engine::World::Current()->Service<engine::WindowState>();
}

}  // namespace

// The listener id and the held values start afresh, so a copy never removes the listener of the
// component it was copied from.
WindowSettings::WindowSettings(const WindowSettings& other)
    : engine::Component(other), restorePlacement(other.restorePlacement) {}

bool WindowSettings::Fullscreen() {
  // A missing preference reads as 0, windowed; a value other than 1 also counts as off.
  return PlayerPrefs::GetInt(kFullscreenKey, 0) == 1;
}

void WindowSettings::SetFullscreen(bool on) {
  PlayerPrefs::SetInt(kFullscreenKey, on ? 1 : 0);
  WindowStateOfCurrentWorld().RequestFullscreen(on);
}

std::optional<engine::WindowPlacement> WindowSettings::SavedPlacement() {
  // Only the size is required. With a saved 1280 by 720 and no position, the result is placed at
  // 0, 0.
  if (!PlayerPrefs::HasKey(kWindowWidthKey) || !PlayerPrefs::HasKey(kWindowHeightKey))
    return std::nullopt;
  engine::WindowPlacement p;
  p.x = PlayerPrefs::GetInt(kWindowXKey, 0);
  p.y = PlayerPrefs::GetInt(kWindowYKey, 0);
  p.width = PlayerPrefs::GetInt(kWindowWidthKey, 0);
  p.height = PlayerPrefs::GetInt(kWindowHeightKey, 0);
  if (p.width <= 0 || p.height <= 0) return std::nullopt;
  return p;
}

void WindowSettings::SavePlacement(const engine::WindowPlacement& placement) {
  PlayerPrefs::SetInt(kWindowXKey, placement.x);
  PlayerPrefs::SetInt(kWindowYKey, placement.y);
  PlayerPrefs::SetInt(kWindowWidthKey, placement.width);
  PlayerPrefs::SetInt(kWindowHeightKey, placement.height);
}

void WindowSettings::OnStart() {
  engine::WindowState& window = GetWorld().Service<engine::WindowState>();
  if (restorePlacement)
    if (const auto placement = SavedPlacement()) window.RequestPlacement(*placement);
  if (Fullscreen()) window.RequestFullscreen(true);
  const engine::Handle<WindowSettings> self(this);
  listener_ = window.AddListener([self](const engine::WindowEvent& event) {
    if (WindowSettings* settings = self.Get()) settings->OnWindowEvent(event);
  });
}

void WindowSettings::OnDestroy() {
  // An id of 0 means not listening, so a component destroyed before OnStart removes nothing.
  if (listener_) GetWorld().Service<engine::WindowState>().RemoveListener(listener_);
  listener_ = 0;
}

void WindowSettings::Update() {
  if (GetWorld().Service<engine::Input>().GetKeyDown(kToggleKey)) SetFullscreen(!Fullscreen());
}

void WindowSettings::OnWindowEvent(const engine::WindowEvent& event) {
  switch (event.kind) {
    case engine::WindowEventKind::Placed:
      SavePlacement(event.placement);
      break;
    // Writes the preference directly, because SetFullscreen would send the window a new request in
    // answer to its own event.
    case engine::WindowEventKind::Fullscreen:
      // The desktop may take the window out of fullscreen by itself; the
      // setting follows what the player sees.
      if (event.on != Fullscreen()) PlayerPrefs::SetInt(kFullscreenKey, event.on ? 1 : 0);
      break;
    case engine::WindowEventKind::Minimized:
      Hold(event.on);
      break;
  }
}

void WindowSettings::Hold(bool minimized) {
  // A repeated minimise event must stop here: it would save the time scale 0 set by the first, and
  // restoring would then leave the game frozen.
  if (minimized == holding_) return;
  holding_ = minimized;
  engine::World& world = GetWorld();
  AudioController* audio = AudioController::Instance();
  engine::AudioSource* music = audio ? audio->musicSource.Get() : nullptr;
  if (minimized) {
    heldTimeScale_ = world.GetTime().timeScale;
    world.SetTimeScale(0.0f);
    if (music) {
      // Music that was already muted stays muted after the window is restored.
      heldMusicMute_ = music->mute;
      music->mute = true;
    }
  } else {
    world.SetTimeScale(heldTimeScale_);
    if (music) music->mute = heldMusicMute_;
  }
}

}  // namespace game
