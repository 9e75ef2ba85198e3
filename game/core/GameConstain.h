#pragma once
// Names and ceilings shared across the game: animator parameters, sound
// names, preference keys, scene names and the lengths of the stat bars. Only
// constants; nothing here carries state.

#include <cstdint>
#include <string_view>

namespace game {

class GameConstain {
 public:
  GameConstain() = delete;

  // Animator parameters and states, shared by the player, the enemies and
  // the character animation. "grenade_cancer" is spelled so in the animation
  // assets.
  static constexpr std::string_view SPEED = "speed";
  static constexpr std::string_view IS_MOVE = "is_move";
  static constexpr std::string_view IS_STOPPING = "is_stopping";
  static constexpr std::string_view IS_COVER = "is_cover";
  static constexpr std::string_view COVER_DIRECTION = "cover_direction";
  static constexpr std::string_view COVER_HEIGHT = "cover_height";
  static constexpr std::string_view AIM = "aim";
  // Rises from a low cover or steps past a high one's edge.
  static constexpr std::string_view LEAN_OUT = "lean_out";
  static constexpr std::string_view RELOAD = "reload";
  static constexpr std::string_view RELOAD_TYPE = "reload_type";
  static constexpr std::string_view GRENADE = "grenade";
  static constexpr std::string_view GRENADE_CANCER = "grenade_cancer";
  static constexpr std::string_view IS_THROW = "is_throw";
  static constexpr std::string_view WEAPON_TYPE = "weapon_type";
  static constexpr std::string_view ALARM = "alarm";
  static constexpr std::string_view GET_HIT = "get_hit";
  static constexpr std::string_view HIT_TYPE = "hit_type";
  static constexpr std::string_view IS_RECOIL = "is_recoil";
  static constexpr std::string_view IS_HOLSTER = "is_holster";
  static constexpr std::string_view IS_EQUIP = "is_equip";

  // Sound names for the audio service.
  static constexpr std::string_view WEAPON_SELECT = "weapon_select";
  static constexpr std::string_view PLAYERRELOADSMG = "PlayerReloadSMG";
  static constexpr std::string_view PLAYERRELOADMACHINEGUN = "PlayerReloadMachineGun";
  static constexpr std::string_view PLAYERHURT = "PlayerHurt";
  static constexpr std::string_view BULLET_TIME = "bullet_time";
  static constexpr std::string_view CHEST_DROP = "ChestDrop";
  static constexpr std::string_view CHEST_OPEN = "ChestOpen";
  static constexpr std::string_view HEAL = "heal_1";
  static constexpr std::string_view ENEMY_DEAD = "EnemyDead";
  static constexpr std::string_view HEADSHOT = "HeadShot_1";
  static constexpr std::string_view CHESTPROGRESS = "ChestProgress";
  static constexpr std::string_view WEAPON_UNLOCK_COUNTER = "weapon_unlock_counter";
  static constexpr std::string_view REWARD_POP = "reward_pop";
  static constexpr std::string_view RANK_PICKUP = "rank_pickup";
  static constexpr std::string_view BADGE_SHOW = "badge_show";
  static constexpr std::string_view KEY_COLLECT = "KeyCollect";
  static constexpr std::string_view MISSION_START = "MissionStart";
  static constexpr std::string_view BGM_MAINMENU = "BGM_mainmenu";

  // Integer preference keys; 0 or absent means "not happened yet".
  static constexpr std::string_view AUTO_SHOW_RATE_POPUP = "Auto_Show_Rate_Popup";
  static constexpr std::string_view ENDLESS_OFFER_PROCESS = "Endless_Offer_Process";
  // Cleared at each new day.
  static constexpr std::string_view AUTO_SHOW_ENDLESS_OFFER_POPUP = "Auto_Show_Endless_Offer_Popup";
  // Cleared at each new day.
  static constexpr std::string_view CLAIM_DAILY_REWARD = "Claim_Daily_Reward";
  // Tutorial done flags.
  static constexpr std::string_view UNLOCK_SHOTGUN_TUT = "Unlock_Shotgun_tut";
  static constexpr std::string_view UPDATE_WEAPON_TUT = "Update_weapon_tut";
  static constexpr std::string_view UPDATE_SOLDIER_TUT = "Update_soldier_tut";
  static constexpr std::string_view STORE_TUT = "Store_tut";
  static constexpr std::string_view BATTLEPASS_TUT = "BattlePass_Tut";
  static constexpr std::string_view SNIPER_CONTROL_TUT = "Sniper_Control_Tut";
  static constexpr std::string_view MACHINEGUN_CONTROL_TUT = "MachineGun_Control_Tut";
  static constexpr std::string_view HEAL_TUT = "Heal_Tut";

  // Scene names.
  static constexpr std::string_view MainMenu = "MainMenu";
  static constexpr std::string_view GamePlay = "GamePlay";

  // The highest mission; the level chosen in the main menu never exceeds it.
  static constexpr std::int32_t MAXLEVEL = 40;
  // Full lengths of the soldier stat bars.
  static constexpr std::int32_t MAX_HEALTH = 500;
  static constexpr std::int32_t MAX_HAND_STABILITY = 200;
  static constexpr std::int32_t MAX_RELOAD_SPEED = 300;
  // Full lengths of the weapon stat bars.
  static constexpr std::int32_t MAX_DAMAGE = 600;
  static constexpr std::int32_t MAX_MAGAZINE = 100;
  static constexpr std::int32_t MAX_FIRE_RATE = 900;
  // Index of the base's last building; building goes on while the build
  // index is at most this.
  static constexpr std::int32_t MAXBUILD = 4;
  // Upgrade ceiling of weapons and soldiers; a weapon at this level or above
  // no longer counts as upgradable.
  static constexpr std::int32_t SOLDIER_MAX_LEVEL = 20;
};

}  // namespace game
