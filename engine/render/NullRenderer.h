#pragma once
// The renderer of headless runs: the same interface, drawing nothing and
// holding no pixels. Header-only, so headless programs need no display
// library.

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer final : public Renderer {
 public:
  void Render(World& /*world*/) override { ++frames_; }
  const RenderStats& Stats() const override { return stats_; }
  bool ReadPixels(PixelImage& out) override {
    out = {};
    return false;
  }
  // Frames it was asked to draw.
  long long frames() const { return frames_; }

 private:
  RenderStats stats_;
  long long frames_ = 0;
};

}  // namespace engine
