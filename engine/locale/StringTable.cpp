/*
 * Turns JSON text into a sorted map of keys to texts and answers lookups from it. Parsing is all
 * or nothing: the first value that cannot be read as a text discards the entries gathered so far.
 */
#include "engine/locale/StringTable.h"

#include "engine/core/Json.h"

namespace engine {

std::optional<StringTable> StringTable::Parse(std::string_view text, std::string* error) {
  const auto fail = [error](std::string why) -> std::optional<StringTable> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  Json root;
  std::string why;
  if (!json::Parse(text, root, why)) return fail(why);
  if (!root.is_object()) return fail("expects an object of texts");
  StringTable table;
  for (const auto& [key, value] : root.items()) {
    json::Problem problem;
    std::string entry;
    if (!json::ReadValue(value, entry, problem))
      return fail("entry \"" + key + "\" " + problem.what);
    table.entries_.emplace(key, std::move(entry));
  }
  return table;
}

// The map's transparent comparison lets a view be looked up without building a string.
const std::string* StringTable::Find(std::string_view key) const {
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

// The views point into the map's own keys, so they must not outlive the table.
std::vector<std::string_view> StringTable::Keys() const {
  std::vector<std::string_view> keys;
  keys.reserve(entries_.size());
  for (const auto& [key, text] : entries_) keys.emplace_back(key);
  return keys;
}

}  // namespace engine
