/*
 * Paints one region of the map from a shared RegionMaterial and sets its label once at start.
 * SetUp assigns the material and the lock and info visibility, and Paint then copies the colours
 * and edges onto the images.
 */
#include "game/ui/map/RegionElement.h"

#include <algorithm>

#include "game/core/GameConstain.h"
#include "game/data/DataController.h"
#include "game/ui/map/MapWidgets.h"

namespace game {
namespace {

void PaintRegionEdge(engine::Image* fill, std::optional<float> edge, const glm::vec4& color) {
  if (!fill) return;
  fill->SetColor(color);
  // Without an edge value the fill is emptied, which leaves the base colour visible.
  fill->SetFillAmount(edge ? std::clamp(*edge, 0.0f, 1.0f) : 0.0f);
}

}  // namespace

void RegionElement::OnStart() {
  LocalizedArgumentText* label = localizeStringEvent.Get();
  if (!label) return;
  if (unlockLevel > GameConstain::MAXLEVEL) {
    label->SetKey(kComingSoonKey);
    label->RefreshString();
    return;
  }
  const DataController* data = DataController::Instance();
  const std::int32_t level = data ? data->Level() : 0;
  // At level 3 with unlockLevel 8 the label gets 5; once the region is open the label is left
  // alone.
  if (level < unlockLevel) {
    label->SetArgument(unlockLevel - level);
    label->RefreshString();
  }
}

void RegionElement::SetUp(RegionMaterial* material, bool activeGoLock, bool activeGoInfo) {
  material_ = material;
  worldmap::SetShown(goLock, activeGoLock);
  worldmap::SetShown(goInfo, activeGoInfo);
  Paint();
}

void RegionElement::Paint() {
  const RegionMaterial* material = material_.Get();
  // Until SetUp has given a material, the per-frame paint leaves the images untouched.
  if (!material) return;
  if (engine::Image* shape = spriteRenderer.Get()) shape->SetColor(material->color);
  PaintRegionEdge(rightFillImg.Get(), material->GetFloat(RegionMaterial::kRightRegionStart),
                  material->rightColor);
  PaintRegionEdge(leftFillImg.Get(), material->GetFloat(RegionMaterial::kLeftRegionEnd),
                  material->leftColor);
}

}  // namespace game
