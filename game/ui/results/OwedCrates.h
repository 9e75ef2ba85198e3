#pragma once
// Crates a won mission has paid but the player has not opened yet. They are
// kept in the save (GameDataSave::unopenedRewardCrates) from the mission's
// one grant on, so that a process killed before a crate opens still owes it
// after the restart. Opening one takes it off the list in memory; the save
// written when its panel closes holds both its contents and its removal, and
// any save in between (the app leaving the screen) holds both as well.

#include <functional>
#include <string_view>

#include "game/core/KeyValue.h"
#include "game/data/GameDataSave.h"

namespace engine {
class World;
}

namespace game {

inline constexpr std::string_view kTutorialCrateForm = "Tutorial";

KeyValue OwedCrate(std::string_view kind, bool tutorial);
bool IsTutorialCrate(const KeyValue& owed);
// Removes the first entry equal to `crate`; false when there is none.
bool TakeOwedCrate(GameDataSave& save, const KeyValue& crate);

// Opens the owed `crate` through the world's reward presenter and runs
// `onDone` when its panel has closed (after the save). Without a presenter
// the crate stays owed and `onDone` runs at once; a crate no longer owed
// (opened meanwhile) is not opened again.
void OpenOwedCrate(engine::World& world, const KeyValue& crate, std::function<void()> onDone);

}  // namespace game
