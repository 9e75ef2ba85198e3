#pragma once
// The base of everything drawn on a canvas: a colour, whether it takes
// touches, and what it asks of layouts.

#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/UiBehaviour.h"
#include "engine/ui/UiTypes.h"

namespace engine {

class Graphic : public UiBehaviour {
 public:
  // For references to any graphic in templates.
  static constexpr std::string_view StaticTypeName() { return "Graphic"; }

  const glm::vec4& color() const { return color_; }
  virtual void SetColor(const glm::vec4& color) { color_ = color; }
  void SetAlpha(float alpha) { SetColor({color_.x, color_.y, color_.z, alpha}); }

  // Touches can hit it (and so cannot reach what lies below it).
  bool raycastTarget = true;

  // The product of the opacity groups above it, as of the last layout pass
  // (the renderer multiplies it into the colour).
  float inheritedAlpha() const { return inheritedAlpha_; }

  // What it asks of a layout on `axis` (0 horizontal, 1 vertical) at its
  // current size; negative values ask nothing.
  virtual LayoutSizes GetLayoutSizes(int /*axis*/, glm::vec2 /*size*/) const {
    return {-1.0f, -1.0f, -1.0f};
  }
  // The layout pass tells it its final rectangle.
  virtual void OnRectUpdated(const Rect& /*rect*/) {}

  template <typename F>
  static void Describe(F& f) {
    f.Add("color", &Graphic::color_);
    f.Add("raycastTarget", &Graphic::raycastTarget);
  }

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
  void Attach(detail::UiSlots& slots, bool attach) override;

  glm::vec4 color_{1.0f};

 private:
  friend class UiService;
  float inheritedAlpha_ = 1.0f;
};

}  // namespace engine
