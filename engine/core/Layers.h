#pragma once
// Named layers (0 to 31) and layer masks. The engine names the usual few; the
// game names its own once at start-up.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // "" for an unnamed layer or an index out of range.
  static std::string_view LayerToName(int layer);
  // Names a layer; an index out of range is ignored.
  static void SetName(int layer, std::string_view name);
  // The mask of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr std::uint32_t MaskOf(int layer) {
    return layer >= 0 && layer < kCount ? (1u << layer) : 0u;
  }
  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;

 private:
  static std::array<std::string, kCount>& Names();
};

}  // namespace engine
