#pragma once
// The languages the game ships, from the language list under the
// localisation folder (Localization/Locales.json):
//
//   {"default": "en",
//    "locales": [{"code": "en", "name": "English"}, ...]}
//
// A code names files, so it keeps to letters, digits, '-' and '_' (at most
// 32 of them). "name" is how the language calls itself; without one the
// code stands in. "default" is optional.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LocaleInfo {
  std::string code;  // "en", "fr", "de-CH"
  std::string name;  // as the language calls itself: "Français"
};

bool IsValidLocaleCode(std::string_view code);

struct LocaleList {
  std::vector<LocaleInfo> locales;  // in file order
  std::string defaultCode;          // empty when the list names none

  // Nothing when the text is not a language list (not JSON, nested deeper
  // than engine::json::kMaxDepth, or no list "locales"); `error` says why.
  // Entries without a valid code are left out and listed in `problems`
  // (when given), each as its JSON text.
  static std::optional<LocaleList> Parse(std::string_view text, std::string* error = nullptr,
                                         std::vector<std::string>* problems = nullptr);
};

}  // namespace engine
