/*
 * Paints the map's regions from a progress table and animates two edges on the one material that
 * shows progress. OnStart paints the resting picture and subscribes to scene loads; each such
 * message starts UpdateProcessRegion, which repaints and then runs two tweens in sequence. Edge
 * values are fractions measured from the start of the region being painted, so they are worked out
 * again when the progress look moves on to another region.
 */
#include "game/ui/map/MapControl.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/Tween.h"
#include "game/core/MessageManager.h"
#include "game/data/DataController.h"

namespace game {
namespace {

std::int32_t PlayerLevelOnMap() {
  const DataController* data = DataController::Instance();
  return data ? data->Level() : 0;
}

std::int32_t RegionOf(float process) {
  return static_cast<std::int32_t>(std::floor(process));
}

}  // namespace

void MapControl::OnStart() {
  LoadProcessData();
  SetUpLastRegion();
  // The flag records that this map was subscribed, so that it subscribes once and OnDestroy
  // removes it only if it was added.
  if (MessageManager* bus = MessageManager::Instance(); bus && !listening_) {
    bus->AddSubcriber(VellMessageType::OnSceneLoaded, this);
    listening_ = true;
  }
}

void MapControl::OnDestroy() {
  if (!listening_) return;
  if (MessageManager* bus = MessageManager::Instance())
    bus->RemoveSubcriber(VellMessageType::OnSceneLoaded, this);
  listening_ = false;
}

void MapControl::Handle(const Message& message) {
  if (message.type != VellMessageType::OnSceneLoaded) return;
  StartRoutine(UpdateProcessRegion());
}

void MapControl::LoadProcessData() {
  DataController* controller = DataController::Instance();
  if (!controller) return;
  const std::span<const float> table = controller->GetMapProcessDatas();
  data.assign(table.begin(), table.end());
}

float MapControl::ProcessAt(std::int32_t index) const {
  if (data.empty()) return 0.0f;
  const std::int32_t last = static_cast<std::int32_t>(data.size()) - 1;
  // Clamping lets callers ask for level - 1 or level without checking: level 0 reads the first
  // entry, a level past the end the last.
  return data[static_cast<size_t>(std::clamp(index, 0, last))];
}

void MapControl::SetUpLastRegion() {
  const std::int32_t level = PlayerLevelOnMap();
  const float previous = ProcessAt(std::max(level - 2, 0));
  const float now = ProcessAt(std::max(level - 1, 0));
  // The region comes from the previous progress, not the present one. With 1.8 before and 2.1 now,
  // region 1 is painted with its left edge at 0.8 and its right edge at 1.1, past its own end.
  const std::int32_t current = RegionOf(previous);
  if (RegionMaterial* process = processMaterial.Get()) {
    process->SetFloat(RegionMaterial::kLeftRegionEnd, previous - static_cast<float>(current));
    process->SetFloat(RegionMaterial::kRightRegionStart, now - static_cast<float>(current));
  }
  SetUpRegions(current);
}

void MapControl::SetUpRegions(std::int32_t current) {
  for (size_t i = 0; i < regionElements.size(); ++i) {
    RegionElement* region = regionElements[i].Get();
    if (!region) continue;
    const auto index = static_cast<std::int32_t>(i);
    // With `current` at 2, elements 0 and 1 turn green, 2 takes the progress look and later ones
    // are dark. An unset element is skipped but still counts as an index.
    if (index < current)
      region->SetUp(greenMaterial.Get(), false, true);
    else if (index == current)
      region->SetUp(processMaterial.Get(), false, true);
    else
      region->SetUp(blackMaterial.Get(), true, false);
  }
}

engine::Routine MapControl::UpdateProcessRegion() {
  co_await engine::WaitForSeconds(kStartDelay);
  LoadProcessData();
  SetUpLastRegion();
  RegionMaterial* process = processMaterial.Get();
  if (!process) co_return;
  const std::int32_t level = PlayerLevelOnMap();
  const float previous = ProcessAt(std::max(level - 2, 0));
  const float now = ProcessAt(level - 1);
  const float next = ProcessAt(level);
  // Still measured from the old region: going from 1.8 to 2.1 grows the left edge from 0.8 to 1.1.
  // If the next entry is 2.4, the second step then works in region 2, standing at 0.1 with target
  // 0.4.
  const float leftEnd = now - static_cast<float>(RegionOf(previous));
  const std::int32_t region = RegionOf(now);
  const float regionStart = static_cast<float>(region);
  TweenEdge(*process, RegionMaterial::kLeftRegionEnd, leftEnd)
      .OnComplete([self = engine::Handle<MapControl>(this), region, standing = now - regionStart,
                   target = next - regionStart] {
        if (MapControl* map = self.Get()) map->AnimateRightEdge(region, standing, target);
      });
}

void MapControl::AnimateRightEdge(std::int32_t region, float process, float target) {
  RegionMaterial* material = processMaterial.Get();
  if (!material) return;
  // Both edges start at the present progress, so the stretch between them opens from nothing as
  // the right one moves.
  material->SetFloat(RegionMaterial::kLeftRegionEnd, process);
  material->SetFloat(RegionMaterial::kRightRegionStart, process);
  TweenEdge(*material, RegionMaterial::kRightRegionStart, target);
  SetUpRegions(region);
}

engine::Tween MapControl::TweenEdge(RegionMaterial& material, std::string_view edge, float end) {
  // The lambdas keep a bare pointer to the material, so the tween must not outlive it, which is
  // why SetWritesTo names it below. `edge` is a view, so its characters must last as long as the
  // tween too.
  RegionMaterial* const look = &material;
  return engine::To(
             GetWorld(), [look, edge] { return look->GetFloat(edge).value_or(0.0f); },
             [look, edge](float v) { look->SetFloat(edge, v); }, end, kEdgeTime)
      .SetEase(engine::Ease::OutSine)
      .SetWritesTo(material)
      .SetTarget(static_cast<engine::Component&>(*this));
}

}  // namespace game
