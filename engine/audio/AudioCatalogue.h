#pragma once
// Every clip the game can play, by name, from one JSON file under the content
// root ("Audio/Clips" is content/Audio/Clips.json):
//
//   {"clips": [{"name": "weapon_select", "length": 0.45,
//               "file": "Sfx/weapon_select.ogg", "group": "sfx"}, ...]}
//
// "length" is in seconds (it tells a silent backend when a sound ends),
// "file" is relative to the content's Audio folder and may not leave it,
// "group" is optional. When two entries share a name, the first is the one
// found by name.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/StringHash.h"

namespace engine {

class AudioCatalogue {
 public:
  static constexpr std::string_view kDefaultPath = "Audio/Clips";

  // Nothing when the text is not a catalogue (not JSON, nested deeper than
  // engine::json::kMaxDepth, or no list "clips"); `error` says why. Single
  // bad entries (a length beyond a float among them) do not spoil the rest:
  // they are left out and listed in `problems` (when given).
  static std::optional<AudioCatalogue> Parse(std::string_view text, std::string* error = nullptr,
                                             std::vector<std::string>* problems = nullptr);
  // Reads the catalogue at a resource path; empty after a log line when it
  // is missing or not a catalogue, with one log line per bad entry.
  static AudioCatalogue Load(std::string_view resourcePath = kDefaultPath);

  // The first clip of that name, or none.
  AudioClip Find(std::string_view name) const;
  // Every clip in file order.
  std::span<const AudioClip> Clips() const { return clips_; }
  // The clips of one group, in file order.
  std::vector<AudioClip> Group(std::string_view group) const;
  bool Empty() const { return clips_.empty(); }

 private:
  std::vector<AudioClip> clips_;
  std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>> byName_;
};

}  // namespace engine
