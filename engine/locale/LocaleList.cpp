/*
 * Reads the language list from JSON, dropping bad entries one by one rather than failing the whole
 * list.
 */
#include "engine/locale/LocaleList.h"

#include "engine/core/Json.h"

namespace engine {

bool IsValidLocaleCode(std::string_view code) {
  if (code.empty() || code.size() > 32) return false;
  for (char c : code) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::optional<LocaleList> LocaleList::Parse(std::string_view text, std::string* error,
                                            std::vector<std::string>* problems) {
  Json root;
  const Json* entries = json::ParseListFile(text, "locales", root, error);
  if (!entries) return std::nullopt;
  LocaleList list;
  json::Problem ignored;
  if (const auto d = root.find("default"); d != root.end())
    json::ReadValue(*d, list.defaultCode, ignored);
  for (const Json& entry : *entries) {
    LocaleInfo locale;
    // An entry that is no object gets end(), and the test for that comes before the iterator is
    // read.
    const auto code = entry.is_object() ? entry.find("code") : entry.end();
    if (code == entry.end() || !json::ReadValue(*code, locale.code, ignored) ||
        !IsValidLocaleCode(locale.code)) {
      // Bytes that are not UTF-8 are replaced; by default dump would throw on them.
      if (problems) problems->push_back(entry.dump(-1, ' ', false, Json::error_handler_t::replace));
      continue;
    }
    // Set first, so an entry without a name shows its code.
    locale.name = locale.code;
    if (const auto name = entry.find("name"); name != entry.end())
      json::ReadValue(*name, locale.name, ignored);
    list.locales.push_back(std::move(locale));
  }
  // The list may be empty here, and defaultCode is not checked against it.
  return list;
}

}  // namespace engine
