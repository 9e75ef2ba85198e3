#pragma once
// The world map: regions already crossed in green, the region the player is
// in painted with his progress through it, later regions dark and locked.
// After each return to the menu the bar grows from where the last visit left
// it to where the player stands, then shows how far the next win takes it.
//
// The progress table holds, for the player at level L, entry L - 1: its
// whole part is the region's index (from 0), its fraction how far through
// the region he is. Levels past the table's end read its last entry.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "game/core/Message.h"
#include "game/ui/map/RegionElement.h"
#include "game/ui/map/RegionMaterial.h"

namespace game {

class MapControl : public engine::Component, public IMessageHandle {
  ENGINE_COMPONENT(MapControl)

  static constexpr float kStartDelay = 0.5f;
  static constexpr float kEdgeTime = 0.5f;

  std::vector<engine::Handle<RegionElement>> regionElements;  // in order
  std::vector<float> data;                                    // the progress table
  engine::Handle<RegionMaterial> greenMaterial;
  engine::Handle<RegionMaterial> blackMaterial;
  engine::Handle<RegionMaterial> processMaterial;

  template <typename F>
  static void Describe(F& f) {
    f.Add("regionElements", &MapControl::regionElements);
    f.Add("greenMaterial", &MapControl::greenMaterial);
    f.Add("blackMaterial", &MapControl::blackMaterial);
    f.Add("processMaterial", &MapControl::processMaterial);
  }

  // Paints the regions for the player's level, the current region's edges
  // at the previous level's progress and the progress now.
  void SetUpLastRegion();
  // Waits, repaints, then grows the left edge to the progress now and, in
  // the region reached, the right edge to the next level's progress.
  engine::Routine UpdateProcessRegion();
  void Handle(const Message& message) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void LoadProcessData();
  float ProcessAt(std::int32_t index) const;
  // Crossed before `current`, the progress look on it, locked after it.
  void SetUpRegions(std::int32_t current);
  void AnimateRightEdge(std::int32_t region, float process, float target);
  // Eases one edge of `material` to `end`; stops with this map or the look.
  engine::Tween TweenEdge(RegionMaterial& material, std::string_view edge, float end);
  bool listening_ = false;
};

}  // namespace game
