/*
 * Maps each message type to its name as a string literal, which the caller must not free. The
 * names repeat the enumerators letter for letter, including odd spellings such as
 * OnLoadGamePLayScene and OnKillEnermy, so text compared with them needs the same spelling.
 */
#include "game/core/Message.h"

namespace game {

const char* ToString(VellMessageType type) {
  // There is no default case, which lets compilers with switch warnings point out an enumerator
  // that has no name here.
  switch (type) {
    case VellMessageType::OnGameStart:
      return "OnGameStart";
    case VellMessageType::OnGamePlay:
      return "OnGamePlay";
    case VellMessageType::OnGamePause:
      return "OnGamePause";
    case VellMessageType::OnGameEnd:
      return "OnGameEnd";
    case VellMessageType::OnWinGame:
      return "OnWinGame";
    case VellMessageType::OnLoseGame:
      return "OnLoseGame";
    case VellMessageType::OnDataChange:
      return "OnDataChange";
    case VellMessageType::OnFirstTime:
      return "OnFirstTime";
    case VellMessageType::OnWatchAds:
      return "OnWatchAds";
    case VellMessageType::OnSceneLoaded:
      return "OnSceneLoaded";
    case VellMessageType::OnCashChange:
      return "OnCashChange";
    case VellMessageType::OnGoldChange:
      return "OnGoldChange";
    case VellMessageType::OnMetalChange:
      return "OnMetalChange";
    case VellMessageType::OnKeyChange:
      return "OnKeyChange";
    case VellMessageType::OnLoadGamePLayScene:
      return "OnLoadGamePLayScene";
    case VellMessageType::TutorialDialog:
      return "TutorialDialog";
    case VellMessageType::OnOpenCrate:
      return "OnOpenCrate";
    case VellMessageType::OnShoot:
      return "OnShoot";
    case VellMessageType::OnShootHelmets:
      return "OnShootHelmets";
    case VellMessageType::OnDestroyVehicles:
      return "OnDestroyVehicles";
    case VellMessageType::OnKillEnermy:
      return "OnKillEnermy";
    case VellMessageType::OnHeadShoot:
      return "OnHeadShoot";
    case VellMessageType::OnAmmoChange:
      return "OnAmmoChange";
  }
  // Reached when the value matches no case, for example an integer cast to the type, so callers
  // get printable text and not a null pointer.
  return "Unknown";
}

}  // namespace game
