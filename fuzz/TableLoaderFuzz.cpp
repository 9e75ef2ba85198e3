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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the table type; the rest is the text.
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 8) {
    case 0:
      Read<std::vector<game::LevelData>>(text);
      break;
    case 1:
      Read<std::vector<game::WeaponInGameData>>(text);
      break;
    case 2:
      Read<game::WeaponUpdateDatas>(text);
      break;
    case 3:
      Read<game::ShopWeaponDatas>(text);
      break;
    case 4:
      Read<std::vector<game::BuildData>>(text);
      break;
    case 5:
      Read<std::vector<game::AirdropRate>>(text);
      break;
    case 6:
      Read<std::vector<game::BattlePassLevelData>>(text);
      break;
    default:
      Read<game::OfferSettings>(text);
      break;
  }
  return 0;
}
