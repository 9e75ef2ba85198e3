// One frame of the interface at the size of a busy menu screen: a canvas of
// 500 elements (a scrolling list of 80 rows, each a row group holding an
// icon, a label and a button with its own label, and a grid of 100 buttons),
// with one touch moving. A frame runs the input model, two layout passes
// (the input phase's and the render phase's), the ray casts and pointer
// events of the touch, the scroll view's update and one label's new text.
// Each benchmark reports heap allocations per frame once warm.

#include <benchmark/benchmark.h>

#include <charconv>
#include <string>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiService.h"

namespace {

using namespace engine;

constexpr int kRows = 80;
constexpr int kGridButtons = 100;

RectTransform& Rect(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot,
                    glm::vec2 position, glm::vec2 size) {
  auto& rt = o.AddComponent<RectTransform>();
  rt.SetAnchors(anchorMin, anchorMax);
  rt.SetPivot(pivot);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return rt;
}

struct Screen {
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  Input& input = world.Service<Input>();
  UiService& ui = world.Service<UiService>();
  ScrollRect* scroll = nullptr;
  Text* counter = nullptr;
  int elements = 0;
  int clicks = 0;

  Screen() {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();
    elements = 1;

    // The list: left half of the screen.
    GameObject& view = canvas.CreateChild("Scroll View");
    Rect(view, {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    view.AddComponent<Image>();
    view.AddComponent<RectMask2D>();
    GameObject& content = view.CreateChild("Content");
    auto& contentRect = Rect(content, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = 8;
    column.padding = {10, 10, 10, 10};
    column.childForceExpandHeight = false;
    content.AddComponent<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
    scroll = &view.AddComponent<ScrollRect>();
    scroll->content = &contentRect;
    scroll->horizontal = false;
    elements += 2;

    for (int i = 0; i < kRows; ++i) {
      GameObject& row = content.CreateChild("Row");
      row.AddComponent<RectTransform>();
      auto& h = row.AddComponent<HorizontalLayoutGroup>();
      h.spacing = 12;
      h.childForceExpandWidth = false;
      row.AddComponent<LayoutElement>().preferredHeight = 120;

      GameObject& icon = row.CreateChild("Icon");
      icon.AddComponent<RectTransform>();
      icon.AddComponent<Image>();
      icon.AddComponent<LayoutElement>().preferredWidth = 120;

      GameObject& label = row.CreateChild("NameTxt");
      label.AddComponent<RectTransform>();
      auto& text = label.AddComponent<Text>();
      text.SetText("<color=#FFD700>Reward</color> <b>x" + std::to_string(i) + "</b>");
      text.SetFontSize(32);
      text.raycastTarget = false;
      label.AddComponent<LayoutElement>().flexibleWidth = 1;

      GameObject& button = row.CreateChild("ClaimBtn");
      button.AddComponent<RectTransform>();
      button.AddComponent<Image>();
      button.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
      button.AddComponent<LayoutElement>().preferredWidth = 160;
      GameObject& buttonLabel = button.CreateChild("Txt");
      Rect(buttonLabel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
      auto& claim = buttonLabel.AddComponent<Text>();
      claim.SetText("CLAIM");
      claim.SetAlignment(TextAnchor::MiddleCenter);
      claim.raycastTarget = false;
      elements += 5;
    }

    // The grid: right half.
    GameObject& gridObject = canvas.CreateChild("Grid");
    Rect(gridObject, {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto& grid = gridObject.AddComponent<GridLayoutGroup>();
    grid.cellSize = {100, 100};
    grid.spacing = {8, 8};
    grid.padding = {10, 10, 10, 10};
    ++elements;
    for (int i = 0; i < kGridButtons - 2; ++i) {
      GameObject& cell = gridObject.CreateChild("Cell");
      cell.AddComponent<RectTransform>();
      cell.AddComponent<Image>();
      cell.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
      ++elements;
    }
    GameObject& counterObject = canvas.CreateChild("CounterTxt");
    Rect(counterObject, {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {300, 60});
    counter = &counterObject.AddComponent<Text>();
    counter->SetText("0");
    ++elements;

    ui.UpdateLayout();
    scroll->SetVerticalNormalizedPosition(0.5f);
    world.Frames(3);
  }

  void SetCounter(int value) {
    char buffer[16];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    counter->SetText(std::string_view(buffer, static_cast<size_t>(end - buffer)));
  }
};

void Report(benchmark::State& state, const Screen& screen, std::uint64_t allocations) {
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["elements"] = screen.elements;
}

// A finger dragging the list up and down a few pixels a frame.
void BM_UiFrameDraggingTheList(benchmark::State& state) {
  Screen screen;
  const glm::vec2 start{270, 960};
  screen.input.Press(1, start);
  screen.world.Frames(2);
  screen.input.Move(1, start + glm::vec2(0, 30));  // past the drag threshold
  screen.world.Frames(2);
  std::uint64_t allocations = 0;
  int frame = 0;
  for (auto _ : state) {
    const float y = 30.0f + static_cast<float>((frame % 16) < 8 ? frame % 8 : 8 - frame % 8) * 4.0f;
    screen.input.Move(1, start + glm::vec2(0, y));
    screen.SetCounter(frame);
    bench::AllocationScope scope;
    screen.world.Frame();
    allocations += scope.Count();
    ++frame;
  }
  Report(state, screen, allocations);
}
BENCHMARK(BM_UiFrameDraggingTheList)->Unit(benchmark::kMicrosecond);

// A finger sliding across the grid's buttons: enter and exit events, no drag.
void BM_UiFrameSlidingOverButtons(benchmark::State& state) {
  Screen screen;
  const glm::vec2 start{560, 1850};
  screen.input.Press(1, start);
  screen.world.Frames(2);
  std::uint64_t allocations = 0;
  int frame = 0;
  for (auto _ : state) {
    const float x = static_cast<float>(frame % 50) * 9.0f;
    screen.input.Move(1, start + glm::vec2(x, 0));
    bench::AllocationScope scope;
    screen.world.Frame();
    allocations += scope.Count();
    ++frame;
  }
  Report(state, screen, allocations);
}
BENCHMARK(BM_UiFrameSlidingOverButtons)->Unit(benchmark::kMicrosecond);

// One layout pass alone.
void BM_UiLayoutPass(benchmark::State& state) {
  Screen screen;
  std::uint64_t allocations = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    screen.ui.UpdateLayout();
    allocations += scope.Count();
  }
  Report(state, screen, allocations);
}
BENCHMARK(BM_UiLayoutPass)->Unit(benchmark::kMicrosecond);

// What lies under a point, against the 500 elements.
void BM_UiRaycast(benchmark::State& state) {
  Screen screen;
  std::uint64_t allocations = 0;
  int i = 0;
  for (auto _ : state) {
    bench::AllocationScope scope;
    benchmark::DoNotOptimize(screen.ui.Raycast({static_cast<float>(i % 1080), 900.0f}));
    allocations += scope.Count();
    ++i;
  }
  Report(state, screen, allocations);
}
BENCHMARK(BM_UiRaycast)->Unit(benchmark::kMicrosecond);

}  // namespace
