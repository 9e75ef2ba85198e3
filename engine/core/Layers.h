#pragma once
// Named layers (0 to 31) and layer masks. The engine names the usual few; the
// game names its own once at start-up. Names belong to a world (each world
// has its own LayerNames); the static Layers functions read and write the
// names of the current world (World::Current), or the engine's defaults
// when no world is current.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class LayerNames {
 public:
  static constexpr int kCount = 32;
  LayerNames();

  // -1 when no layer has that name.
  int NameToLayer(std::string_view name) const;
  // "" for an unnamed layer or an index out of range.
  std::string_view LayerToName(int layer) const;
  // Names a layer; an index out of range is ignored.
  void SetName(int layer, std::string_view name);

 private:
  std::array<std::string, kCount> names_{};
};

class Layers {
 public:
  static constexpr int kCount = LayerNames::kCount;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;

  // The current world's names (see above).
  static int NameToLayer(std::string_view name);
  static std::string_view LayerToName(int layer);
  // Ignored, with a log line, when no world is current.
  static void SetName(int layer, std::string_view name);
  // The mask of the named layers; unknown names add nothing.
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
  static constexpr std::uint32_t MaskOf(int layer) {
    return layer >= 0 && layer < kCount ? (1u << layer) : 0u;
  }
  static constexpr std::uint32_t kEverything = 0xFFFFFFFFu;
};

}  // namespace engine
