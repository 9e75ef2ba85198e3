#pragma once
// One region of the world map: its painted shape, a lock over it while it
// is ahead of the player, and its information (name, missions left). Its
// label tells how many missions are left before the region opens, or that
// it is coming soon when it opens after the last mission.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/ui/map/LocalizedArgumentText.h"
#include "game/ui/map/RegionMaterial.h"

namespace game {

class RegionElement : public engine::Component {
  ENGINE_COMPONENT(RegionElement)

  static constexpr std::string_view kComingSoonKey = "Coming_soon";

  engine::Handle<engine::Image> spriteRenderer;  // the region's shape
  // The two edges of the region the player is in: horizontal fills over the
  // shape, the crossed part drawn over the part the next win reaches.
  engine::Handle<engine::Image> leftFillImg;
  engine::Handle<engine::Image> rightFillImg;
  engine::Handle<engine::GameObject> goLock;
  engine::Handle<engine::GameObject> goInfo;
  std::int32_t unlockLevel = 0;  // the mission that opens the region
  engine::Handle<LocalizedArgumentText> localizeStringEvent;

  template <typename F>
  static void Describe(F& f) {
    f.Add("spriteRenderer", &RegionElement::spriteRenderer);
    f.Add("leftFillImg", &RegionElement::leftFillImg);
    f.Add("rightFillImg", &RegionElement::rightFillImg);
    f.Add("goLock", &RegionElement::goLock);
    f.Add("goInfo", &RegionElement::goInfo);
    f.Add("unlockLevel", &RegionElement::unlockLevel);
    f.Add("localizeStringEvent", &RegionElement::localizeStringEvent);
  }

  void SetUp(RegionMaterial* material, bool activeGoLock, bool activeGoInfo);
  const RegionMaterial* Material() const { return material_.Get(); }

 protected:
  void OnStart() override;
  // The look is shared and may be animated: it is painted every frame.
  void LateUpdate() override { Paint(); }

 private:
  void Paint();
  engine::Handle<RegionMaterial> material_;
};

}  // namespace game
