#pragma once
// The game's window: a portrait SDL window with an OpenGL 3.3 core context,
// the renderer drawing the world after each frame, the system's events fed
// into the engine, and sound through SDL_mixer when a device is there.
//
//   engine::WindowOptions options;            // 540 x 960, resizable
//   ParseWindowArguments(args, options, error);   // --screenshot PATH --at SECONDS
//   return engine::RunWindow(world, options);
//
// Without a display the window says so in one log line and RunWindow
// returns 1. A display is an X11 or Wayland server; SDL's offscreen driver
// counts only when asked for by name in SDL_VIDEODRIVER.

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/backend/GlRenderer.h"
#include "engine/backend/Renderer.h"

namespace engine {

class World;

struct WindowOptions {
  std::string title = "Marrowfield";
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool vsync = true;
  bool hidden = false;  // tests draw without showing anything
  bool sound = true;    // route the world's audio to the sound device
  // Render, save the frame drawn once this much real time has passed, exit.
  std::optional<std::filesystem::path> screenshotPath;
  double screenshotAt = 0.0;
  RendererOptions renderer;
};

// Reads "--screenshot PATH" and "--at SECONDS" from the words given and
// leaves the others alone. False, with the reason, for a missing or bad value.
bool ParseWindowArguments(std::span<const std::string_view> args, WindowOptions& options,
                          std::string& error);

class Window {
 public:
  // Opens the window and its context and makes the renderer; nothing, with
  // the reason, when there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Draws `world` in its render phase from now on, sized to this window.
  // One world at a time; the hook goes with the window or the next Attach.
  void Attach(World& world);
  void Detach();

  // Reads the system's events into the attached world and follows the
  // window's size. False once the window was asked to close.
  bool PumpEvents();
  // Shows the frame last drawn.
  void Present();

  GlRenderer& renderer();
  int drawableWidth() const;
  int drawableHeight() const;
  // The frame last drawn (before Present).
  bool Capture(PixelImage& out);
  bool SaveScreenshot(const std::filesystem::path& path, std::string& error);

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

// Runs the world's frames on its clock in the window until it quits or the
// window closes (or, with a screenshot asked for, until the picture is
// saved). 0 on success; 1 when the window cannot open or the picture
// cannot be saved, after one log line.
int RunWindow(World& world, const WindowOptions& options);

}  // namespace engine
