// Feeds arbitrary bytes to the localisation readers: the first byte picks
// the language list or a string table, the rest is the file. Each parses or
// says why not; every language it keeps has a code that can name a file.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/locale/LocaleList.h"
#include "engine/locale/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string error;
  if (data[0] % 2 == 0) {
    std::vector<std::string> skipped;
    const auto list = engine::LocaleList::Parse(text, &error, &skipped);
    if (list.has_value() == !error.empty()) __builtin_trap();
    if (!list) return 0;
    for (const engine::LocaleInfo& locale : list->locales)
      if (!engine::IsValidLocaleCode(locale.code)) __builtin_trap();
  } else {
    const auto table = engine::StringTable::Parse(text, &error);
    if (table.has_value() == !error.empty()) __builtin_trap();
    if (!table) return 0;
    for (const std::string_view key : table->Keys())
      if (!table->Find(key)) __builtin_trap();
  }
  return 0;
}
