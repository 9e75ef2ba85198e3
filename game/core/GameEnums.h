#pragma once
// The enumerations that more than one subsystem uses. The save file and the
// data tables hold them as their integers, so every value is written out and
// none may change.

#include <cstdint>

namespace game {

// The player's weapon kinds. The first four also index the four equipped
// weapon slots and the four per-kind weapon lists of the save; the rocket
// launcher has no slot and no list of its own (it reads the machine-gun list).
enum class WeaponType : std::int32_t {
  SMG = 0,
  ShotGun = 1,
  Sniper = 2,
  Machinegun = 3,
  Rocket = 4,
};

// What an enemy record spawns.
enum class EnemyType : std::int32_t {
  Soldier1 = 0,
  Soldier2 = 1,
  Soldier3 = 2,
  Soldier4 = 3,
  BlackSoldier = 4,
  Officer = 5,
  Flamethrower = 6,
  Tank = 7,
};

enum class EnemyState : std::int32_t {
  None = 0,
  Move = 1,
  Cover = 2,
  Reload = 3,
  Shoot = 4,
  Dead = 5,
};

enum class PlayerState : std::int32_t {
  Ready = 0,
  Move = 1,
  Cover = 2,
  Grenade = 3,
  Heal = 4,
  Reload = 5,
  Shoot = 6,
  Swap = 7,
  Win = 8,
  Dead = 9,
};

// The camera modes.
enum class CameraType : std::int32_t {
  Base = 0,
  Sniper = 1,
  Machinegun = 2,
  Rocket = 3,
  Support = 4,
  Dead = 5,
  KillEnemy = 6,
};

// Height of a cover point. A point with no cover has the highest value, not 0.
enum class CoverType : std::int32_t {
  LowCover = 0,
  HightCover = 1,
  None = 2,
};

// The side of the cover from which a character peeks.
enum class CoverDirection : std::int32_t {
  Left = 0,
  Right = 1,
};

// How a character travels to its next point.
enum class MoveType : std::int32_t {
  Walk = 0,
  Sprint = 1,
};

// Hit zones of a character body; a hit on Head is a head shot.
enum class BoneType : std::int32_t {
  Pelvis = 0,
  LeftHips = 1,
  LeftKnee = 2,
  RightHips = 3,
  RightKnee = 4,
  LeftArm = 5,
  LeftElbow = 6,
  RightArm = 7,
  RightElbow = 8,
  Spine = 9,
  Neck = 10,
  Head = 11,
};

// The pooled visual effects, handed out by kind.
enum class EffectType : std::int32_t {
  SMGMuzzleFlash = 0,
  ShotGunMuzzleFlash = 1,
  SniperMuzzleFlash = 2,
  MachinegunMuzzleFlash = 3,
  RocketMuzzleFlash = 4,
  MetalImpact = 5,
  WoodImpact = 6,
  StoneImpact = 7,
  SoilImpact = 8,
  PoisonBarretImpact = 9,
  Blood = 10,
  BloodExplosion = 11,
  BigExplosion = 12,
  GrenadeExplosion = 13,
  RocketExplosion = 14,
  PoisonCloud = 15,
  PressurisedSteam = 16,
};

// The battle-pass mission kinds.
enum class MissionType : std::int32_t {
  KillEnemies = 0,
  KillEnemiesWithSMG = 1,
  KillEnemiesWithSniper = 2,
  KillEnemiesWithMachineGun = 3,
  KillOfficers = 4,
  KillSoldiers = 5,
  Headshoot = 6,
  HeadshootWithSMG = 7,
  HeadshootWithSniper = 8,
  HeadshootWithMachineGun = 9,
  ShootBullets = 10,
  ShootHelmets = 11,
  DestroyVehicles = 12,
  SpendCash = 13,
  SpendGold = 14,
  OpenCrates = 15,
};

// In-mission feats shown as badges.
enum class BadgeType : std::int32_t {
  HeadShoot = 0,
  Eliminated = 1,
  HatOff = 2,
};

// The main-menu tabs.
enum class TabUIType : std::int32_t {
  Mission = 0,
  Armory = 1,
  Soldier = 2,
  Store = 3,
};

// How a shop weapon is offered in the armory.
enum class BuyTag : std::int32_t {
  Base = 0,
  Offer = 1,
  Premium = 2,
};

// The swipe directions of the swipe input, kept in the tools namespace that
// the swipe detector lives in.
namespace Korvane::Tools {
enum class VxPossibleSwipeDirections : std::int32_t {
  Up = 0,
  Down = 1,
  Left = 2,
  Right = 3,
};
}  // namespace Korvane::Tools

}  // namespace game
