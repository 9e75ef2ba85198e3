/*
 * Builds owed crates and opens them: OpenOwedCrate strikes the entry off the save, has the
 * presenter show it, then saves before calling back.
 */
#include "game/ui/results/OwedCrates.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/World.h"
#include "game/data/DataController.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

KeyValue OwedCrate(std::string_view kind, bool tutorial) {
  return KeyValue(std::string(kind), tutorial ? std::string(kTutorialCrateForm) : "1");
}

bool IsTutorialCrate(const KeyValue& owed) {
  return owed.Value == kTutorialCrateForm;
}

bool TakeOwedCrate(GameDataSave& save, const KeyValue& crate) {
  auto& owed = save.unopenedRewardCrates;
  // Both fields must match, so a plain crate never uses up a tutorial one of the same kind.
  const auto it = std::find_if(owed.begin(), owed.end(), [&crate](const KeyValue& entry) {
    return entry.Key == crate.Key && entry.Value == crate.Value;
  });
  if (it == owed.end()) return false;
  owed.erase(it);
  return true;
}

void OpenOwedCrate(engine::World& world, const KeyValue& crate, std::function<void()> onDone) {
  DataController* data = DataController::Instance();
  IRewardPresenter* rewards = MissionLinks::Of(world).rewards.Get();
  // TakeOwedCrate must be tested last: with no data or presenter the test stops earlier and the
  // entry stays listed.
  if (!data || !rewards || !TakeOwedCrate(data->GetGameData(), crate)) {
    if (onDone) onDone();
    return;
  }
  rewards->OpenLootBox(crate.Key, IsTutorialCrate(crate), [onDone = std::move(onDone)] {
    if (DataController* saver = DataController::Instance()) saver->SaveData();
    if (onDone) onDone();
  });
}

}  // namespace game
