/*
 * Passes the one component registry to the engine's own audio registration and then adds the
 * game's four service components to it, so that templates can name either kind.
 */
#include "game/services/GameServiceComponents.h"

#include "engine/audio/AudioComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "game/services/AnalyticsServiceController.h"
#include "game/ui/AudioController.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/VibrationController.h"

namespace game {

void RegisterGameServiceComponents() {
  engine::ComponentRegistry& registry = engine::ComponentRegistry::Instance();
  engine::RegisterAudioComponents(registry);
  registry.Register<AudioController>();
  registry.Register<VibrationController>();
  registry.Register<LocalizationManager>();
  registry.Register<AnalyticsServiceController>();
}

}  // namespace game
