#pragma once
// A hash for maps keyed by std::string that are searched with a
// std::string_view: with std::equal_to<> the lookup makes no string, so a
// lookup by name in a frame does not touch the heap.
//
//   std::unordered_map<std::string, int, engine::StringHash, std::equal_to<>> byName;

#include <cstddef>
#include <functional>
#include <string_view>

namespace engine {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace engine
