/*
 * Hands the component types of this group to the engine's shared registry, with one Register call
 * for each type on a reference fetched once. A component type added to the group needs its own
 * Register line here and its header included above.
 */
#include "game/ui/settings/RegisterSettingsComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/ui/settings/AndroidNotifications.h"
#include "game/ui/settings/LanguegePanelController.h"
#include "game/ui/settings/LocalizedLabel.h"
#include "game/ui/settings/NotificationsManager.h"
#include "game/ui/settings/OneShotSounds.h"
#include "game/ui/settings/SettingPanelController.h"
#include "game/ui/settings/WindowSettings.h"

namespace game {

void RegisterSettingsComponents() {
  engine::ComponentRegistry& r = engine::ComponentRegistry::Instance();
  r.Register<AndroidNotifications>();
  r.Register<NotificationsManager>();
  r.Register<SettingPanelController>();
  r.Register<LanguegePanelController>();
  r.Register<LocalizedLabel>();
  r.Register<AutoPlaySFX>();
  r.Register<SfxSource>();
  r.Register<WindowSettings>();
}

}  // namespace game
