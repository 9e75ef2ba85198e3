#pragma once
// Positional arguments in localised texts: "{0} missions left" with one
// argument, "Wave {0}/{1}" with two. Only a brace, decimal digits and a
// closing brace make a placeholder; every other character, braces included,
// is copied as it stands. A placeholder whose argument was not given stays in
// the text as written, so a translation that asks for more arguments than the
// caller passes shows its placeholder instead of failing.

#include <fmt/format.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

std::string FormatLocalized(std::string_view text, std::span<const std::string> arguments);

// The highest placeholder index in `text` plus one (0 when it has none):
// how many arguments the text expects.
int CountLocalizedArguments(std::string_view text);

// Arguments from any values fmt can print: LocaleArgs(3, "gold").
template <typename... Values>
std::vector<std::string> LocaleArgs(const Values&... values) {
  return {fmt::format("{}", values)...};
}

}  // namespace engine
