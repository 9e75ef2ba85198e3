/*
 * Holds the layer name table and looks it up both ways; the static Layers calls go to the current
 * world's table, where reads fall back to shared defaults but writes do not.
 */
#include "engine/core/Layers.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

const LayerNames& Defaults() {
  static const LayerNames defaults;
  return defaults;
}

const LayerNames& CurrentNames() {
  const World* world = World::Current();
  return world ? world->GetLayerNames() : Defaults();
}

}  // namespace

LayerNames::LayerNames() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

int LayerNames::NameToLayer(std::string_view name) const {
  // Unnamed slots are skipped, so an empty name gives -1, not the first free slot. If two layers
  // share a name, the lowest index wins.
  for (int i = 0; i < kCount; ++i)
    if (!names_[static_cast<size_t>(i)].empty() && names_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string_view LayerNames::LayerToName(int layer) const {
  if (layer < 0 || layer >= kCount) return {};
  // The view points into the table, so renaming the layer can invalidate it.
  return names_[static_cast<size_t>(layer)];
}

void LayerNames::SetName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kCount) return;
  names_[static_cast<size_t>(layer)] = std::string(name);
}

int Layers::NameToLayer(std::string_view name) {
  return CurrentNames().NameToLayer(name);
}

std::string_view Layers::LayerToName(int layer) {
  return CurrentNames().LayerToName(layer);
}

void Layers::SetName(int layer, std::string_view name) {
  World* world = World::Current();
  if (!world) {
    Log::Warning("Layer {} cannot be named without a world", layer);
    return;
  }
  world->GetLayerNames().SetName(layer, name);
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  const LayerNames& current = CurrentNames();
  std::uint32_t mask = 0;
  // With the default names, "Water" and "UI" give 16 | 32 = 48; an unknown name becomes -1, which
  // MaskOf() turns into 0.
  for (auto n : names) mask |= MaskOf(current.NameToLayer(n));
  return mask;
}

}  // namespace engine
