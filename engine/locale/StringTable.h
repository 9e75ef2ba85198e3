#pragma once
// One localisation table in one language: entry keys and their texts. On
// disk a table is a JSON object of texts, {"Mission_loading": "Moving up to
// the front...", ...}; see Localization.h for where the files live.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class StringTable {
 public:
  // Nothing when `text` is not an object whose every value is a text (or is
  // not JSON, or nests deeper than engine::json::kMaxDepth); then `error`
  // (when given) says why.
  static std::optional<StringTable> Parse(std::string_view text, std::string* error = nullptr);

  // The entry's text, or nullptr when the table has no such entry.
  const std::string* Find(std::string_view key) const;
  int Size() const { return static_cast<int>(entries_.size()); }
  // Every key, in byte order.
  std::vector<std::string_view> Keys() const;

 private:
  std::map<std::string, std::string, std::less<>> entries_;
};

}  // namespace engine
