/*
 * Passes fourteen component types to the one shared registry in a single flat run, each as a
 * template argument, so no component is created here.
 */
#include "game/ui/RegisterEffectComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/MMSwipeZone.h"
#include "game/ui/VxEasyController.h"
#include "game/ui/effects/AutoPlayParticleSystem.h"
#include "game/ui/effects/ButtonClickEffect.h"
#include "game/ui/effects/CallbackWhenClose.h"
#include "game/ui/effects/CanvasFitting.h"
#include "game/ui/effects/CurveMove.h"
#include "game/ui/effects/FPSDisplay.h"
#include "game/ui/effects/ShineEffect.h"
#include "game/ui/effects/TextAnimation.h"
#include "game/ui/effects/VertexRevealAnimation.h"

namespace game {

void RegisterEffectComponents() {
  engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
  r.Register<CallbackWhenClose>();
  r.Register<ButtonClickEffect>();
  // This type and the next three have no header of their own name above; their declarations come
  // in through the other includes.
  r.Register<SafeArea>();
  r.Register<AutoScaleCanvas>();
  r.Register<CanvasCameraAssign>();
  r.Register<AutoFitImage>();
  r.Register<ShineEffect>();
  r.Register<TextAnimation>();
  r.Register<VertexRevealAnimation>();
  r.Register<CurveMove>();
  r.Register<AutoPlayParticleSystem>();
  r.Register<FPSDisplay>();
  // The last two types live outside the game namespace, hence the full qualification.
  r.Register<Korvane::Tools::MMSwipeZone>();
  r.Register<Korvane::Tools::VxEasyController>();
}

}  // namespace game
