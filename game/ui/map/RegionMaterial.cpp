/*
 * Stores a look's named numbers, which RegionElement reads back as edges.
 */
#include "game/ui/map/RegionMaterial.h"

namespace game {

void RegionMaterial::SetFloat(std::string_view name, float value) {
  // The map compares string_view keys directly, so a string is built just for a new name.
  if (auto it = floats_.find(name); it != floats_.end()) {
    it->second = value;
    return;
  }
  floats_.emplace(std::string(name), value);
}

std::optional<float> RegionMaterial::GetFloat(std::string_view name) const {
  const auto it = floats_.find(name);
  if (it == floats_.end()) return std::nullopt;
  return it->second;
}

}  // namespace game
