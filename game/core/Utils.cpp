#include "game/core/Utils.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

namespace game {
namespace {

// 2000-01-01 00:00:00, the origin of every time stamp: 10957 days after
// 1970-01-01, the origin of the calendar milliseconds.
constexpr std::int64_t kStampEpochMilliseconds = 10957 * engine::kMillisecondsPerDay;

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The text without surrounding spaces and without a leading "+" (which
// from_chars does not take); nothing when what is left cannot be a number.
std::optional<std::string_view> NumberBody(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-') return std::nullopt;
  }
  if (text.empty()) return std::nullopt;
  return text;
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
  const auto body = NumberBody(text);
  if (!body) return std::nullopt;
  T value{};
  const char* end = body->data() + body->size();
  const auto [ptr, ec] = std::from_chars(body->data(), end, value);
  if (ec != std::errc{} || ptr != end) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

}  // namespace

double Utils::ConvertToUnixTime(const engine::DateTime& time) {
  const std::int64_t ms = engine::ToCalendarMilliseconds(time) - kStampEpochMilliseconds;
  return static_cast<double>(ms) / 1000.0;
}

std::optional<std::int32_t> Utils::TryParseInt32(std::string_view text) {
  return ParseWhole<std::int32_t>(text);
}

std::optional<std::int64_t> Utils::TryParseInt64(std::string_view text) {
  return ParseWhole<std::int64_t>(text);
}

std::optional<float> Utils::TryParseFloat(std::string_view text) {
  return ParseWhole<float>(text);
}

std::optional<double> Utils::TryParseDouble(std::string_view text) {
  return ParseWhole<double>(text);
}

}  // namespace game
