#pragma once
// How a region of the world map is painted: a base colour and, for the
// region the player is in, two edges given as fractions of the region's
// width. The part left of "_LeftRegionEnd" is what the player has crossed,
// the part up to "_RightRegionStart" how far the next win takes the bar,
// and the rest is still ahead. A look without edge values paints the whole
// region in its base colour. One look is shared by every region that wears
// it, so a change shows on all of them.

#include <glm/vec4.hpp>

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class RegionMaterial : public engine::Component {
  ENGINE_COMPONENT(RegionMaterial)

  static constexpr std::string_view kLeftRegionEnd = "_LeftRegionEnd";
  static constexpr std::string_view kRightRegionStart = "_RightRegionStart";

  glm::vec4 color{1.0f};
  glm::vec4 leftColor{0.37f, 0.54f, 0.24f, 1.0f};   // crossed
  glm::vec4 rightColor{0.85f, 0.64f, 0.25f, 1.0f};  // reached by the next win

  template <typename F>
  static void Describe(F& f) {
    f.Add("color", &RegionMaterial::color);
    f.Add("leftColor", &RegionMaterial::leftColor);
    f.Add("rightColor", &RegionMaterial::rightColor);
  }

  void SetFloat(std::string_view name, float value);
  // Nothing when the value was never set.
  std::optional<float> GetFloat(std::string_view name) const;

 private:
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace game
