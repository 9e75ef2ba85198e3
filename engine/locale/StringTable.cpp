#include "engine/locale/StringTable.h"

#include <nlohmann/json.hpp>

namespace engine {

std::optional<StringTable> StringTable::Parse(std::string_view json, std::string* error) {
  const auto fail = [error](std::string why) -> std::optional<StringTable> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) return fail("not valid JSON");
  if (!root.is_object()) return fail("expects an object of texts");
  StringTable table;
  for (const auto& [key, value] : root.items()) {
    if (!value.is_string()) return fail("entry \"" + key + "\" is not a text");
    table.entries_.emplace(key, value.get<std::string>());
  }
  return table;
}

const std::string* StringTable::Find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string_view> StringTable::Keys() const {
  std::vector<std::string_view> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, text] : entries_) keys.emplace_back(key);
  return keys;
}

}  // namespace engine
