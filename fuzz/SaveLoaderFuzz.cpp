// Feeds arbitrary bytes to the save reader. Besides "never crash, never
// hang", every text that reads as a record must survive a write and a second
// read unchanged: what the game saves it can always load again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/data/GameDataJson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const game::GameDataReadResult first = game::GameDataJson::Read(text);
  if (first.data.has_value() != first.error.empty()) __builtin_trap();
  if (!first.data) return 0;

  const std::string written = game::GameDataJson::Write(*first.data);
  const game::GameDataReadResult second = game::GameDataJson::Read(written);
  if (!second.data || !(*second.data == *first.data)) __builtin_trap();
  if (game::GameDataJson::Write(*second.data) != written) __builtin_trap();
  return 0;
}
