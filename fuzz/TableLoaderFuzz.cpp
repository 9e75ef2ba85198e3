// Feeds arbitrary bytes to the data-table reader, as every table type in
// turn: whatever a table file holds, reading it parses or refuses, and never
// crashes or hangs.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/data/DataTableJson.h"

namespace {

template <typename T>
void Read(std::string_view text) {
  const auto result = game::DataTableJson::ReadTable<T>(text);
  if (result.data.has_value() != result.error.empty()) __builtin_trap();
}

template <typename... Tables>
void ReadAs(std::size_t kind, std::string_view text) {
  std::size_t i = 0;
  ((i++ == kind ? Read<Tables>(text) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the table type; the rest is the text.
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr std::size_t kKinds = 14;
  ReadAs<std::vector<game::LevelData>, std::vector<game::WeaponInGameData>, game::WeaponUpdateDatas,
         game::ShopWeaponDatas, std::vector<game::BuildData>, std::vector<game::AirdropRate>,
         std::vector<game::BattlePassLevelData>, game::OfferSettings,
         std::vector<game::SoldierInGameData>, game::SoldierUpdateDatas, game::UnlockWeaponDatas,
         std::vector<game::KeyValue>, std::vector<float>,
         std::vector<game::BattlePassMissionsData>>(data[0] % kKinds, text);
  return 0;
}
