// The cost of one frame of the renderer: 2,000 shapes and 500 interface
// elements (400 images, 100 labels), built and handed to OpenGL, and the
// heap allocations of that frame once warm.
//
//   render_bench                     CPU half only where there is no display
//   xvfb-run -a render_bench         both halves (Mesa's software OpenGL)

#include <benchmark/benchmark.h>

#include <string>

#include <fmt/format.h>

#include "AllocationCounter.h"
#include "engine/backend/Font.h"
#include "engine/backend/ImageStore.h"
#include "engine/backend/SceneBuilder.h"
#include "engine/backend/UiBuilder.h"
#include "engine/backend/Window.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace {

using namespace engine;

constexpr int kShapes = 2000;
constexpr int kImages = 400;
constexpr int kLabels = 100;

// A battlefield of shapes in front of the camera and a screen of widgets.
void BuildScene(World& world) {
  // Both services get the 540 x 960 that BM_FrameBuild later passes to SceneBuilder, so camera,
  // layout and frame agree on the screen.
  world.Service<CameraService>().SetScreenSize(540, 960);
  world.Service<UiService>().SetScreenSize(540, 960);
  GameObject& cam = world.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 12, -30});
  cam.GetTransform().LookAt({0, 0, 20});
  cam.AddComponent<Camera>();
  GameObject& sun = world.CreateObject("Sun");
  sun.GetTransform().SetEulerAngles({50, 30, 0});
  sun.AddComponent<Light>().shadowDistance = 80.0f;
  // All placements come from one stream of random numbers, and braced lists are evaluated left to
  // right. An added or removed draw therefore shifts every value after it and changes the scene
  // being measured.
  Random& random = Random::Shared();
  for (int i = 0; i < kShapes; ++i) {
    GameObject& o = world.CreateObject("Shape");
    o.GetTransform().SetPosition(
        {random.Range(-40.0f, 40.0f), random.Range(0.0f, 3.0f), random.Range(-10.0f, 90.0f)});
    o.GetTransform().SetEulerAngles({0, random.Range(0.0f, 360.0f), 0});
    auto& m = o.AddComponent<MeshRenderer>();
    // Goes through the kinds in turn, so each gets an almost equal share of the 2,000 shapes.
    m.shape = static_cast<ShapeKind>(i % kShapeKindCount);
    m.size = glm::vec3(random.Range(0.5f, 2.0f));
    m.color = {random.Range(0.2f, 1.0f), random.Range(0.2f, 1.0f), random.Range(0.2f, 1.0f), 1.0f};
  }
  GameObject& canvas = world.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  for (int i = 0; i < kImages + kLabels; ++i) {
    GameObject& o = canvas.CreateChild("Element");
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {0, 0});
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({100, 30});
    // Five columns 105 apart and rows 9 apart. Element 7 sits at (210, 9); the last, 499, at (420,
    // 891). Elements are 30 high, so neighbouring rows overlap.
    rt.SetAnchoredPosition(
        {static_cast<float>((i % 5) * 105), static_cast<float>((i / 5) * 9 % 930)});
    if (i < kImages) {
      auto& img = o.AddComponent<Image>();
      img.SetColor({0.3f, 0.6f, 0.3f, 0.9f});
      // Every fourth image, 100 of the 400, is a partly filled bar, so that the cost of cutting a
      // quad to its fill is in the measurement too.
      if (i % 4 == 0) {
        img.type = ImageType::Filled;
        img.fillMethod = FillMethod::Horizontal;
        img.SetFillAmount(0.6f);
      }
    } else {
      auto& t = o.AddComponent<Text>();
      // The colour tag makes each label go through the rich text path, and the number makes each
      // text different.
      t.SetText(fmt::format("Label <color=#F2A83A>{}</color>", i));
      t.SetFontSize(18);
    }
  }
  // The benchmarks never call world.Frame(), so the layout is worked out here once, before
  // anything reads the rectangles.
  world.Service<UiService>().UpdateLayout();
}

// The CPU half: shapes culled into instances, interface into quads.
void BM_FrameBuild(benchmark::State& state) {
  World world(std::make_unique<VirtualClock>(1.0 / 60.0));
  BuildScene(world);
  render::Font font;
  std::string error;
  font.Load(render::Font::kDefaultPath, render::Font::kDefaultBoldPath, error);
  render::ImageStore images;
  render::SceneBuilder scene;
  render::UiBuilder ui(font, images);
  render::SceneFrame sceneFrame;
  render::UiFrame uiFrame;
  // The first builds grow the lists and fill the caches. Without them those one-time allocations
  // would be counted as a cost of every frame.
  for (int i = 0; i < 3; ++i) {  // warm
    scene.Build(world, 540, 960, sceneFrame);
    ui.Build(world, uiFrame);
  }
  // The library may call this function several times to find its iteration count. The total starts
  // at zero in each call and is divided by that call's own iterations below.
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    // Only the difference across the two Build calls is added, so allocations made elsewhere in
    // the loop stay out of the figure.
    const std::uint64_t before = bench::AllocationCount();
    scene.Build(world, 540, 960, sceneFrame);
    ui.Build(world, uiFrame);
    allocations += bench::AllocationCount() - before;
    // Keeps the compiler from dropping work whose result is otherwise unread inside the loop.
    benchmark::DoNotOptimize(uiFrame.vertices.data());
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  // These come from the last frame built. The scene does not change between iterations, so they
  // hold for each one.
  state.counters["shapes_drawn"] = sceneFrame.ShapeCount();
  state.counters["shadow_casters"] = sceneFrame.ShadowCasterCount();
  state.counters["ui_quads"] = uiFrame.QuadCount();
}
BENCHMARK(BM_FrameBuild)->Unit(benchmark::kMicrosecond);

// Both halves: built and submitted to OpenGL (Mesa's software renderer under
// Xvfb here), without waiting for the GPU to finish drawing.
void BM_FrameBuildAndSubmit(benchmark::State& state) {
  WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.sound = false;
  std::string error;
  auto window = Window::Open(options, error);
  if (!window) {
    // Without a display the benchmark reports an error and returns before its timing loop, while
    // BM_FrameBuild can still give its numbers.
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  // Declared after the window, so the world is destroyed first.
  World world(std::make_unique<VirtualClock>(1.0 / 60.0));
  window->Attach(world);
  BuildScene(world);
  // Attached only while the scene is built. The renderer belongs to the window, so the reference
  // below stays good after Detach for as long as the window lives.
  window->Detach();  // the benchmark calls the renderer itself
  GlRenderer& renderer = window->renderer();
  for (int i = 0; i < 3; ++i) renderer.Render(world);
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    // The count is closed before Present, so that neither its time nor its allocations enter the
    // results.
    const std::uint64_t before = bench::AllocationCount();
    renderer.Render(world);
    allocations += bench::AllocationCount() - before;
    state.PauseTiming();
    window->Present();  // lets the software renderer catch up outside the timing
    state.ResumeTiming();
  }
  state.counters["allocs_per_frame"] = benchmark::Counter(static_cast<double>(allocations) /
                                                          static_cast<double>(state.iterations()));
  state.counters["draw_calls"] = renderer.Stats().drawCalls;
  state.counters["shapes_drawn"] = renderer.Stats().shapes;
  state.counters["ui_quads"] = renderer.Stats().uiQuads;
}
BENCHMARK(BM_FrameBuildAndSubmit)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Console logging is off so that log lines do not mix with the benchmark's table.
  engine::Log::Init({.console = false});
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
