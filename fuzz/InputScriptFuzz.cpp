// Feeds arbitrary bytes to the input script reader: a script reads or says
// which line is wrong, and never crashes or hangs.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "game/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = game::InputScript::Parse(text, error);
  if (!script && error.empty()) __builtin_trap();
  return 0;
}
