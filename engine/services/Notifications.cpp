/*
 * Turns local calendar times into fixed-width text and back. Parsing checks length and separators
 * first, then the digits of each field, and last whether the date exists.
 */
#include "engine/services/Notifications.h"

#include <fmt/format.h>

#include <charconv>

namespace engine {

std::string FormatLocalTime(const DateTime& time) {
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", time.year, time.month, time.day,
                     time.hour, time.minute, time.second);
}

namespace {

// Reads exactly `digits` digits at `at`.
bool ReadLocalTimeField(std::string_view text, std::size_t at, std::size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  const char* first = text.data() + at;
  // from_chars alone would take "-5" as minus five and stop early at "5:", so every character must
  // be a digit first.
  for (std::size_t i = 0; i < digits; ++i)
    if (first[i] < '0' || first[i] > '9') return false;
  return std::from_chars(first, first + digits, out).ec == std::errc();
}

}  // namespace

bool ParseLocalTime(std::string_view text, DateTime& out) {
  // YYYY-MM-DDTHH:MM:SS
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':')
    return false;
  // Fields go into a local, so a failed parse leaves `out` as it was.
  DateTime time;
  if (!ReadLocalTimeField(text, 0, 4, time.year) || !ReadLocalTimeField(text, 5, 2, time.month) ||
      !ReadLocalTimeField(text, 8, 2, time.day) || !ReadLocalTimeField(text, 11, 2, time.hour) ||
      !ReadLocalTimeField(text, 14, 2, time.minute) ||
      !ReadLocalTimeField(text, 17, 2, time.second))
    return false;
  if (!IsValid(time)) return false;
  out = time;
  return true;
}

}  // namespace engine
