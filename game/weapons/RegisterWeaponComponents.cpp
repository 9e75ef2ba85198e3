/*
 * Enters the component types of the weapons, their projectiles and the player in the engine's
 * shared component registry, with one Register call for each type.
 */
#include "game/weapons/RegisterWeaponComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "game/player/MagazinHandle.h"
#include "game/player/ModelBoneRefrences.h"
#include "game/player/PlayerBars.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerGrenadeThrowHandle.h"
#include "game/player/PlayerHealth.h"
#include "game/player/PlayerIK.h"
#include "game/player/PlayerReloadHandle.h"
#include "game/player/PlayerShootController.h"
#include "game/player/PlayerSwapHandle.h"
#include "game/player/ToolControl.h"
#include "game/weapons/BaseWeaponControl.h"
#include "game/weapons/MachinegunControl.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/RocketControl.h"
#include "game/weapons/ShotGunControl.h"
#include "game/weapons/SniperControl.h"

namespace game {

// Derived types have lines of their own beside their bases: Projectile, RocketProjectile and
// SniperProjectile are three separate entries. A new component of this group needs both its header
// above and a line here, because Register takes the type as a template argument.
void RegisterWeaponComponents() {
  // Held by reference so that the entries land in the shared registry and not in a copy.
  auto& r = engine::ComponentRegistry::Instance();
  r.Register<BaseWeaponControl>();
  r.Register<ShotGunControl>();
  r.Register<SniperControl>();
  r.Register<MachinegunControl>();
  r.Register<RocketControl>();
  r.Register<Projectile>();
  r.Register<RocketProjectile>();
  r.Register<SniperProjectile>();
  r.Register<MagazinHandle>();
  r.Register<PlayerController>();
  r.Register<PlayerShootController>();
  r.Register<PlayerHealth>();
  r.Register<PlayerIK>();
  r.Register<PlayerSwapHandle>();
  r.Register<PlayerGrenadeThrowHandle>();
  r.Register<PlayerReloadHandle>();
  r.Register<ToolControl>();
  r.Register<PlayerHealthBar>();
  r.Register<PlayerReloadBar>();
  r.Register<ModelBoneRefrences>();
}

}  // namespace game
