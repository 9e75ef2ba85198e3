// Renders the three reference pictures of the renderer to PNG files:
//   loading.png  the loading screen at 57 %
//   shapes.png   lit shapes with shadows, tracers, smoke and sparks
//   panel.png    an interface panel: text, bars, a scroll view, buttons
//
//   render_shots [folder]      (default: the current folder)
//
// Needs a display (run it under xvfb-run on a machine without one).

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "DemoScenes.h"
#include "engine/backend/Window.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/TextAssets.h"

namespace {

bool Shoot(engine::Window& window, const std::function<void(engine::World&)>& build, int frames,
           const std::filesystem::path& file) {
  engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  const engine::World::Scope current(world);
  world.Service<engine::ContentFolder>().SetRoot(demo::DataRoot());
  window.Attach(world);
  build(world);
  for (int i = 0; i < frames; ++i) {
    window.PumpEvents();
    world.Frame();
    if (i + 1 < frames) window.Present();
  }
  std::string error;
  const bool ok = window.SaveScreenshot(file, error);
  window.Detach();
  if (ok)
    std::printf("%s\n", file.string().c_str());
  else
    std::fprintf(stderr, "render_shots: %s\n", error.c_str());
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  engine::Log::Init({.console = true, .minimum = engine::LogLevel::Warning});
  const std::filesystem::path folder = argc > 1 ? argv[1] : ".";
  engine::RegisterRenderComponents();
  engine::WindowOptions options;
  options.title = "Marrowfield render shots";
  options.vsync = false;
  options.sound = false;
  std::string error;
  auto window = engine::Window::Open(options, error);
  if (!window) {
    std::fprintf(stderr, "render_shots: %s\n", error.c_str());
    return 1;
  }
  bool ok = true;
  ok &= Shoot(
      *window, [](engine::World& w) { demo::BuildLoadingScreen(w, 0.57f); }, 3,
      folder / "loading.png");
  // A second of smoke and tracers in flight.
  ok &= Shoot(
      *window, [](engine::World& w) { demo::BuildShapes(w); }, 70, folder / "shapes.png");
  ok &= Shoot(
      *window, [](engine::World& w) { demo::BuildPanel(w); }, 3, folder / "panel.png");
  return ok ? 0 : 1;
}
