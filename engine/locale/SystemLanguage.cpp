/*
 * Turns the desktop's locale setting into a locale code by cutting the text into language and
 * territory, checking each by plain ASCII rules and fixing its case.
 */
#include "engine/locale/SystemLanguage.h"

#include <cstdlib>

namespace engine {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char LowerLanguageChar(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string LanguageFromPosixLocale(std::string_view value) {
  // language[_territory][.codeset][@modifier]
  value = value.substr(0, value.find_first_of(".@"));
  const std::string_view language = value.substr(0, value.find('_'));
  // Length alone turns away "C" (1) and "POSIX" (5).
  if (language.size() < 2 || language.size() > 3) return {};
  for (char c : language)
    if (!IsLetter(c)) return {};
  std::string code;
  for (char c : language) code += LowerLanguageChar(c);
  // Without a '_' the language is the whole value; returning here keeps the substr below from
  // starting past the end and throwing.
  if (language.size() == value.size()) return code;
  const std::string_view territory = value.substr(language.size() + 1);
  if (territory.empty() || territory.size() > 3) return code;
  // Digits pass, so "es_419" gives "es-419"; a bad territory costs only the region.
  for (char c : territory)
    if (!IsLetter(c) && !(c >= '0' && c <= '9')) return code;
  code += '-';
  for (char c : territory) code += Upper(c);
  return code;
}

std::string SystemLanguage() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty variable decides, even when it yields "": LC_ALL=C hides LANG=fr_FR.
    if (value && *value) return LanguageFromPosixLocale(value);
  }
  return {};
}

}  // namespace engine
