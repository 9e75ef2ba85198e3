#pragma once
// The language the player's desktop runs in, as a locale code the
// localisation tables use ("fr", "de-CH"): the game's first language when
// the player has not chosen one.

#include <string>
#include <string_view>

namespace engine {

// "fr_FR.UTF-8" and "fr_FR@euro" give "fr-FR", "de" gives "de"; "C", "POSIX"
// and anything that does not start with a language give "".
std::string LanguageFromPosixLocale(std::string_view value);

// From the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty,
// the variables' usual order of precedence; "" when none names a language.
std::string SystemLanguage();

}  // namespace engine
