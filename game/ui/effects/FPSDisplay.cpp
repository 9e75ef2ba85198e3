/*
 * Builds an overlay canvas with two labels and refreshes them each frame. Update blends the newest
 * real frame time into deltaTime, and LateUpdate then lays the labels out from the current screen
 * size and writes their text. Because the layout is redone every frame, a change of resolution is
 * picked up without further work.
 */
#include "game/ui/effects/FPSDisplay.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiService.h"

namespace game {

namespace {

constexpr std::string_view kFpsFrameFormat = "{:.1f} ms ({:.0f} fps)";

// Writes the line into `out` and gives it back, without touching the heap.
template <std::size_t N>
std::string_view FormatFpsLine(char (&out)[N], std::string_view format, auto&&... args) {
  // The size fmt reports is that of the full text, even when it was cut at N, so it is capped
  // before use. No terminator is written; the view's length marks the end, and the view is valid
  // only as long as the caller's buffer.
  const auto written = fmt::format_to_n(out, N, fmt::runtime(format), args...);
  return {out, std::min(written.size, N)};
}

// Only a changed line is written, so an unchanged read-out costs nothing.
void SetFpsLabel(engine::Text& label, std::string_view line) {
  if (label.text() != line) label.SetText(line);
}

}  // namespace

// Returns an owned string because the buffer ends with the call; LateUpdate formats into its own
// buffer instead and needs no string.
std::string FPSDisplay::FrameText(float smoothedSeconds) {
  char line[64];
  return std::string(
      FormatFpsLine(line, kFpsFrameFormat, smoothedSeconds * 1000.0f, 1.0f / smoothedSeconds));
}

void FPSDisplay::OnStart() {
  engine::GameObject& overlay = GetGameObject().CreateChild("FPSOverlay");
  overlay.AddComponent<engine::RectTransform>();
  auto& canvas = overlay.AddComponent<engine::Canvas>();
  canvas.sortingOrder = kOverlayOrder;
  canvas.overrideSorting = true;
  frameTxt_ = &MakeLabel(overlay, "Frame", glm::vec4(1.0f));
  versionTxt_ = &MakeLabel(overlay, "Version", glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

engine::Text& FPSDisplay::MakeLabel(engine::GameObject& canvas, const char* name,
                                    const glm::vec4& color) {
  engine::GameObject& o = canvas.CreateChild(name);
  auto& rect = o.AddComponent<engine::RectTransform>();
  // Placed from the screen's upper-left corner.
  rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  rect.SetPivot({0.0f, 1.0f});
  auto& label = o.AddComponent<engine::Text>();
  label.SetColor(color);
  label.SetAlignment(engine::TextAnchor::UpperLeft);
  label.SetEnableWordWrapping(false);
  // The labels span the screen's width, so they must not catch touches meant for what lies
  // beneath.
  label.raycastTarget = false;
  return label;
}

// `top` counts downwards while the anchored y counts upwards, hence the minus: 50 becomes -50.
void FPSDisplay::Place(engine::Text& label, float top, float width, float height) {
  if (engine::RectTransform* rect = engine::RectTransform::Of(label.GetGameObject())) {
    rect->SetSizeDelta({width, height});
    rect->SetAnchoredPosition({0.0f, -top});
  }
  label.SetFontSize(height);
}

void FPSDisplay::Update() {
  // The average starts at 0 and climbs: with steady 16.7 ms frames it holds 1.67 ms after the
  // first, 3.17 after the second and about 65 % of the true value after ten. Unscaled time keeps
  // slow motion or a pause out of the reading.
  deltaTime += (GetWorld().GetTime().unscaledDeltaTime - deltaTime) * kSmoothing;
}

void FPSDisplay::LateUpdate() {
  const engine::UiService& ui = GetWorld().Service<engine::UiService>();
  // Multiplying first matters in integers, since 2 / 100 alone is 0. A height of 1920 gives 38.
  const int fontSize = ui.screenHeight() * 2 / 100;
  const auto width = static_cast<float>(ui.screenWidth());
  const auto height = static_cast<float>(fontSize);
  if (engine::Text* frame = frameTxt_.Get()) {
    Place(*frame, 0.0f, width, height);
    char line[64];
    SetFpsLabel(*frame,
                FormatFpsLine(line, kFpsFrameFormat, deltaTime * 1000.0f, 1.0f / deltaTime));
  }
  if (engine::Text* version = versionTxt_.Get()) {
    Place(*version, kVersionOffset, width, height);
    char line[128];
    SetFpsLabel(*version, FormatFpsLine(line, "Version: {}", Version));
  }
}

}  // namespace game
