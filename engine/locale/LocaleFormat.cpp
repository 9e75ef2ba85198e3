/*
 * Scans a text once from left to right, swapping each placeholder for its argument or counting how
 * many arguments it asks for; both go through one parser.
 */
#include "engine/locale/LocaleFormat.h"

#include <algorithm>
#include <cstddef>

namespace engine {
namespace {

// Reads "{digits}" at `at`; on success gives the index and the placeholder's
// length. Indices beyond any sensible argument count are not placeholders.
bool ReadPlaceholder(std::string_view text, std::size_t at, std::size_t& index,
                     std::size_t& length) {
  if (text[at] != '{') return false;
  std::size_t i = at + 1;
  std::size_t value = 0;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    // Six digits at most keep the value under a million, so it can't overflow here or in the cast
    // to int below.
    if (++digits > 6) return false;
    value = value * 10 + static_cast<std::size_t>(text[i] - '0');
    ++i;
  }
  if (digits == 0 || i >= text.size() || text[i] != '}') return false;
  index = value;
  // With "{12}" at 5, i stops at 8 and the length is 4.
  length = i + 1 - at;
  return true;
}

}  // namespace

std::string FormatLocalized(std::string_view text, std::span<const std::string> arguments) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t index = 0;
    std::size_t length = 0;
    if (ReadPlaceholder(text, at, index, length) && index < arguments.size()) {
      out += arguments[index];
      at += length;
    } else {
      // Only this one character is copied, so "{{0}" gives a brace and then the argument. Inserted
      // arguments are not scanned again.
      out += text[at];
      ++at;
    }
  }
  return out;
}

int CountLocalizedArguments(std::string_view text) {
  int count = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    std::size_t index = 0;
    std::size_t length = 0;
    if (ReadPlaceholder(text, at, index, length))
      count = std::max(count, static_cast<int>(index) + 1);
  }
  return count;
}

}  // namespace engine
