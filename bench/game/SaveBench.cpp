// What saving and loading the player's record costs, for a record the size of
// a late-game save: every weapon list filled, 40 missions of difficulty
// state, 100 named time stamps and a full battle pass.
//
//   SaveSerialise   GameDataJson::Write of the record
//   SaveParse       GameDataJson::Read of its text
//   SaveWriteRead   the text written through SaveFileStore::WriteTextAtomic
//                   (temporary file, fsync, rename) and read back with
//                   ReadText, in a folder on the real disk
//
// Each reports the text size, bytes per second and heap allocations per
// iteration.

#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "game/data/GameDataJson.h"
#include "game/data/SaveFileStore.h"
#include "support/TempFolder.h"

namespace {

// Derives every field from `n`, so entries differ from one another but are the same in each run.
// For n = 4: owned (4 % 3 is 1), level 5, unlock level 8, specification {68, 34, 550} and 52
// cards. Multiples of 3, 0 included, are not owned.
game::WeaponInGameData Weapon(const std::string& id, int kind, int n) {
  game::WeaponInGameData w;
  w.ID = id;
  w.weaponType = static_cast<game::WeaponType>(kind);
  w.isOwned = n % 3 != 0;
  w.level = 1 + n % 20;
  w.unlockLevel = 2 * n;
  w.specification = {40 + 7 * n, 30 + n, 450 + 25 * n};
  w.cards = 13 * n;
  return w;
}

// Builds the same record on every call, with no clock or random input, so the three benchmarks
// work on equal data and their figures can be compared. Changing a count or a string here changes
// the text size, and with it the results of all three.
game::GameDataSave LateGameRecord() {
  game::GameDataSave d;
  d.level = 40;
  d.gold = 12500;
  d.cash = 8765432;
  d.metal = 43210;
  d.medKid = 12;
  d.grenade = 9;
  d.key = 2;
  d.build = 7;
  d.soldierEquipedID = 3;
  d.weaponEquipedID = {5, 3, 4, 2};
  for (int i = 0; i < 12; ++i) {
    // The second argument is cast to the weapon type, so the numbers 0 to 3 have to follow the
    // enum's order.
    d.SMGInGameDatas.push_back(Weapon("SMG_" + std::to_string(i), 0, i));
    d.ShotGunInGameDatas.push_back(Weapon("ShotGun_" + std::to_string(i), 1, i));
    d.SniperInGameDatas.push_back(Weapon("Sniper_" + std::to_string(i), 2, i));
    d.MachineGunInGameDatas.push_back(Weapon("MachineGun_" + std::to_string(i), 3, i));
  }
  for (int i = 0; i < 40; ++i) {
    game::DifficultyData diff;
    // Three patterns over the 40 entries: {1, 1, 0} for 0 to 19, {1, 1, -1} for 20 to 29 and {1,
    // 0, -1} for 30 to 39.
    diff.difficultys = {1, i < 30 ? 1 : 0, i < 20 ? 0 : -1};
    d.unlockDifficultyData.push_back(diff);
  }
  for (int i = 0; i < 8; ++i) {
    d.SoldierInGameDatas.push_back(
        {"Soldier_" + std::to_string(i), i < 5, 1 + i, 4 * i, {100 + 10 * i, 20 + i, 30 + i}});
  }
  for (int i = 0; i < 100; ++i) {
    // The stamps are stored as text, and `std::to_string` prints six decimals: i = 1 gives
    // "766112400.500000".
    d.ListTimeStamp.push_back(
        {"Item_" + std::to_string(i) + "_timestamp", std::to_string(766108800.0 + 3600.5 * i)});
  }
  for (int i = 0; i < 6; ++i) {
    d.battlePassDataSave.ListMission.push_back({std::to_string(i * 3), std::to_string(i)});
  }
  d.buildProcessInGameData = {7, 1200, 4500};
  d.battlePassDataSave.xp = 830;
  d.battlePassDataSave.level = 17;
  d.battlePassDataSave.numberMissionComplete = 4;
  for (int i = 0; i < 17; ++i) d.battlePassDataSave.rewardFreeCanCollect.push_back(i);
  for (int i = 0; i < 9; ++i) d.battlePassDataSave.rewardVipCanCollect.push_back(i);
  // A double near this size moves in steps of about 1.2e-7, so the nearest one is stored, not all
  // the digits written here.
  d.saveTime = 766108800.123456789;
  return d;
}

// Call it after the timing loop, when the iteration count is final. The allocation count comes in
// as a value, read before the counters below are added, so their own allocations are not part of
// it.
void Report(benchmark::State& state, std::size_t bytes, std::uint64_t allocations) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["text_bytes"] = static_cast<double>(bytes);
  state.counters["allocs_per_iter"] =
      static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

void SaveSerialise(benchmark::State& state) {
  const game::GameDataSave record = LateGameRecord();
  std::size_t bytes = 0;
  // The record is built before this point; only the loop's allocations matter to the figure.
  const bench::AllocationScope allocations;
  for (auto _ : state) {
    // The string lives for one iteration, so freeing it is timed along with writing it.
    std::string text = game::GameDataJson::Write(record);
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  Report(state, bytes, allocations.Count());
}
BENCHMARK(SaveSerialise);

void SaveParse(benchmark::State& state) {
  // Serialised once outside the loop, which leaves parsing as the timed work.
  const std::string text = game::GameDataJson::Write(LateGameRecord());
  const bench::AllocationScope allocations;
  for (auto _ : state) {
    auto result = game::GameDataJson::Read(text);
    if (!result.data) state.SkipWithError("the record did not read back");
    benchmark::DoNotOptimize(result);
  }
  Report(state, text.size(), allocations.Count());
}
BENCHMARK(SaveParse);

void SaveWriteRead(benchmark::State& state) {
  const testing_support::TempFolder folder("marrowfield-save-bench");
  const game::SaveFileStore store(folder.path());
  const std::string text = game::GameDataJson::Write(LateGameRecord());
  const bench::AllocationScope allocations;
  for (auto _ : state) {
    // The path stays the same, so each iteration after the first replaces the file left by the one
    // before.
    if (!game::SaveFileStore::WriteTextAtomic(store.MainPath(), text)) {
      state.SkipWithError("the write failed");
      // With nothing written there is nothing to read back, so the loop ends here.
      break;
    }
    auto back = game::SaveFileStore::ReadText(store.MainPath());
    // Comparing lengths catches a missing or cut-off read without adding a full text comparison to
    // the timing.
    if (!back || back->size() != text.size()) state.SkipWithError("the read failed");
    benchmark::DoNotOptimize(back);
  }
  Report(state, text.size(), allocations.Count());
}
BENCHMARK(SaveWriteRead)->Unit(benchmark::kMicrosecond);

}  // namespace
