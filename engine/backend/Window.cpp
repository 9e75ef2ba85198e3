/*
 * Runs a world inside an SDL window with an OpenGL 3.3 core context. RunWindow drives it: each
 * pass pumps the system's events, steps the world by one frame and swaps the result onto the
 * screen, while the drawing itself happens in a hook the window adds to the world's render phase.
 * Sizes flow from SDL to the input bridge, the renderer and the camera and UI services; placement
 * and fullscreen requests flow the other way, through WindowState. A window serves one world at a
 * time and borrows it, so the world must live until it is detached.
 */
#include "engine/backend/Window.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/backend/Screenshot.h"
#include "engine/backend/SdlInput.h"
#include "engine/backend/audio/MixerAudioBackend.h"
#include "engine/camera/CameraService.h"
#include "engine/core/Log.h"
#include "engine/core/WindowState.h"
#include "engine/core/World.h"
#include "engine/ui/UiService.h"

namespace engine {

namespace {

// The whole text has to be the number: "2.5s" fails because parsing stops before the end, and
// "inf" parses but is not finite. After a refusal `out` may still hold the number read, as -1 for
// "-1".
bool ParseSeconds(std::string_view text, double& out) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out) && out >= 0.0;
}

}  // namespace

// Arguments other than these two are skipped without an error. A repeated option takes its last
// value, and options read before a failure stay set.
bool ParseWindowArguments(std::span<const std::string_view> args, WindowOptions& options,
                          std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    if (a != "--screenshot" && a != "--at") continue;
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = std::string(a) + " needs a value";
      return false;
    }
    // Stepping past the value here keeps the loop from reading it as an option of its own.
    const std::string_view value = args[++i];
    if (a == "--screenshot") {
      options.screenshotPath = std::filesystem::path(value);
    } else if (!ParseSeconds(value, options.screenshotAt)) {
      error = "--at expects seconds of at least 0, not \"" + std::string(value) + "\"";
      return false;
    }
  }
  return true;
}

// The SDL objects are owned here and the world is borrowed. `hook` means something only while
// `world` is set.
struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  std::unique_ptr<GlRenderer> renderer;
  SdlInputBridge input;
  World* world = nullptr;
  int hook = 0;
  // The drawable surface in pixels, which on a high-density display is larger than the window's
  // size in points.
  int width = 1;
  int height = 1;

  // Also cleans up after an Open that failed halfway, so each handle may still be null. The last
  // call balances the SDL_InitSubSystem in Open.
  ~Impl() {
    renderer.reset();  // its OpenGL objects go while the context lives
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  // The desktop flag includes SDL's plain fullscreen bit, so this is true in either fullscreen
  // mode.
  bool IsFullscreen() const {
    return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }

  WindowPlacement CurrentPlacement() const {
    WindowPlacement p;
    SDL_GetWindowPosition(window, &p.x, &p.y);
    SDL_GetWindowSize(window, &p.width, &p.height);
    return p;
  }

  // The desktop's displays, as SDL knows them.
  static std::vector<WindowPlacement> Displays() {
    std::vector<WindowPlacement> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
      SDL_Rect r;
      // A display whose bounds cannot be read is left out; a negative count, SDL's error, gives an
      // empty list.
      if (SDL_GetDisplayBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    return displays;
  }

  // Carries out what the game asked of the window since the last frame and
  // tells it how the window stands.
  void FollowRequests() {
    if (!world) return;
    WindowState& state = world->Service<WindowState>();
    if (const auto placement = state.TakePlacementRequest()) {
      const int w = std::clamp(placement->width, 1, 16384);
      const int h = std::clamp(placement->height, 1, 16384);
      // The requested size and place are for the ordinary window, so fullscreen ends before they
      // are applied.
      if (IsFullscreen()) SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowSize(window, w, h);
      // A place on no display (one unplugged since) would hide the window:
      // it is centred instead.
      const std::vector<WindowPlacement> displays = Displays();
      if (IsOnSomeDisplay({placement->x, placement->y, w, h}, displays))
        SDL_SetWindowPosition(window, placement->x, placement->y);
      else
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Comes after the placement, which ends fullscreen: with both requests pending, the window is
    // placed first and still finishes fullscreen.
    if (const auto fullscreen = state.TakeFullscreenRequest()) {
      if (*fullscreen != IsFullscreen())
        SDL_SetWindowFullscreen(window, *fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    const bool minimizedNow = (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0;
    state.ReportMinimized(minimizedNow);
    state.ReportFullscreen(IsFullscreen());
    const bool maximized = (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0;
    // Minimised, maximised or fullscreen bounds are not the ordinary window's, so they are not
    // reported as its placement.
    if (!minimizedNow && !maximized && !IsFullscreen()) state.ReportPlacement(CurrentPlacement());
  }

  // Input needs both sizes to convert positions: at double density, a window of 1280 x 720 points
  // has 2560 x 1440 pixels. The services hear only of changes, which is why Attach gives a new
  // world the current size itself.
  void FollowSize() {
    int w = 1;
    int h = 1;
    SDL_GL_GetDrawableSize(window, &w, &h);
    int pw = 1;
    int ph = 1;
    SDL_GetWindowSize(window, &pw, &ph);
    input.SetSizes({static_cast<float>(pw), static_cast<float>(ph)},
                   {static_cast<float>(w), static_cast<float>(h)});
    const bool changed = w != width || h != height;
    width = w;
    height = h;
    renderer->SetViewport(w, h);
    if (world && changed) {
      world->Service<CameraService>().SetScreenSize(w, h);
      world->Service<UiService>().SetScreenSize(w, h);
    }
  }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  const bool askedFor = asked && driver == asked;
  // SDL can fall back to a driver that shows nothing. That counts as having no display unless
  // SDL_VIDEODRIVER named that very driver, as with "offscreen".
  if (!askedFor && (driver == "offscreen" || driver == "dummy" || driver == "evdev")) {
    // No Impl exists yet to do this in its destructor; from the next step on, an early return
    // leaves the cleanup to it.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display (no X11 or Wayland server: DISPLAY and WAYLAND_DISPLAY are unset)";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  impl->window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       std::max(1, options.width), std::max(1, options.height), flags);
  if (!impl->window) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  // The swap interval and OpenGL calls act on the current context, so this precedes them and the
  // renderer's creation.
  SDL_GL_MakeCurrent(impl->window, impl->context);
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  impl->renderer = GlRenderer::Create(options.renderer, error);
  if (!impl->renderer) return nullptr;
  impl->FollowSize();
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Window::~Window() {
  Detach();
}

// The hook captures this window, so it has to be removed before the window goes; the destructor
// sees to that through Detach.
void Window::Attach(World& world) {
  Detach();
  impl_->world = &world;
  // The interface lays itself out in the render phase: it must exist (and
  // so run) before the renderer's hook, which reads its draw list.
  world.Service<UiService>().SetScreenSize(impl_->width, impl_->height);
  world.Service<CameraService>().SetScreenSize(impl_->width, impl_->height);
  world.Service<WindowState>().ReportOpened(impl_->CurrentPlacement(), impl_->IsFullscreen());
  impl_->hook = world.AddHook(FramePhase::Render, [this] {
    if (impl_->world && !impl_->input.minimized()) impl_->renderer->Render(*impl_->world);
  });
}

// Does nothing when no world is attached, so it may be called repeatedly.
void Window::Detach() {
  if (impl_->world) {
    impl_->world->RemoveHook(impl_->hook);
    impl_->world->Service<WindowState>().ReportClosed();
  }
  impl_->world = nullptr;
  impl_->hook = 0;
}

// Empties the queue even after a quit request, then returns false if there was one.
bool Window::PumpEvents() {
  bool open = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Sizes are updated before later events are handled, so their positions are converted with the
    // new ones.
    if (event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                          event.window.event == SDL_WINDOWEVENT_RESIZED))
      impl_->FollowSize();
    if (impl_->world) {
      if (!impl_->input.Handle(event, *impl_->world)) open = false;
    } else if (event.type == SDL_QUIT) {
      open = false;
    }
  }
  impl_->FollowRequests();
  // The requests just carried out may have resized the window, so the size is read again before
  // the next frame is drawn.
  impl_->FollowSize();
  return open;
}

void Window::Present() {
  SDL_GL_SwapWindow(impl_->window);
}

GlRenderer& Window::renderer() {
  return *impl_->renderer;
}

int Window::drawableWidth() const {
  return impl_->width;
}

int Window::drawableHeight() const {
  return impl_->height;
}

bool Window::Capture(PixelImage& out) {
  return impl_->renderer->ReadPixels(out);
}

bool Window::SaveScreenshot(const std::filesystem::path& path, std::string& error) {
  PixelImage image;
  if (!Capture(image)) {
    error = "nothing drawn yet";
    return false;
  }
  return SavePng(image, path, error);
}

// Returns 1 when the window cannot open or the screenshot cannot be saved, otherwise 0. Missing
// sound only logs a warning.
int RunWindow(World& world, const WindowOptions& options) {
  std::string error;
  auto window = Window::Open(options, error);
  if (!window) {
    Log::Error("The window cannot open: {}", error);
    return 1;
  }
  if (options.sound) {
    std::string soundError;
    if (auto backend = MixerAudioBackend::Open(soundError))
      world.Service<Audio>().UseBackend(std::move(backend));
    else
      Log::Warning("No sound: {}", soundError);
  }
  window->Attach(world);
  const World::Scope current(world);
  int result = 0;
  while (!world.HasQuit()) {
    if (!window->PumpEvents()) break;
    world.Frame();
    // Taken on the first frame whose unscaled time reaches the mark, before Present, since a swap
    // leaves the back buffer undefined. The run ends after this one attempt, whether or not it
    // succeeds.
    if (options.screenshotPath && world.GetTime().unscaledTime >= options.screenshotAt) {
      if (window->SaveScreenshot(*options.screenshotPath, error)) {
        Log::Info("Screenshot saved to {}", options.screenshotPath->string());
      } else {
        Log::Error("The screenshot cannot be saved: {}", error);
        result = 1;
      }
      break;
    }
    window->Present();
  }
  window->Detach();
  // Sound made by this window's device ends with it.
  if (options.sound && !world.Service<Audio>().Silent())
    world.Service<Audio>().UseBackend(std::make_unique<SilentAudioBackend>());
  return result;
}

}  // namespace engine
