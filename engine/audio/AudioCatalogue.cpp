/*
 * Turns a JSON list of clips into shared read-only clip data that can be found by name or by
 * group. Load fetches the text and logs what Parse reports; Parse checks entries one at a time and
 * drops the bad ones. The clips sit in a vector in file order, and the name map holds indices into
 * it, so clips must not be reordered or erased without rebuilding the map.
 */
#include "engine/audio/AudioCatalogue.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/TextAssets.h"

namespace engine {
namespace {

// A clip's file is opened by a real backend, so it must stay inside the
// audio folder: relative, no "..", no backslash, no control characters.
bool IsSafeFile(std::string_view file) {
  if (file.empty() || file.front() == '/') return false;
  for (char c : file)
    if (c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  std::size_t start = 0;
  while (start <= file.size()) {
    // The last segment has no slash after it, so the search result is capped to the text's size
    // and the next start ends the loop. "a/../b" is split into "a" and "..", and refused there;
    // "a..b" is one segment and passes.
    const std::size_t end = std::min(file.find('/', start), file.size());
    if (file.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

// Gives the entry as one line of text for a log. Invalid UTF-8 is replaced, since the default
// handling would throw while reporting a bad entry.
std::string Describe(const Json& entry) {
  std::string text = entry.dump(-1, ' ', false, Json::error_handler_t::replace);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return text;
}

// True when `entry` has `key` and its value reads as a T.
template <typename T>
bool Has(const Json& entry, const char* key, T& out) {
  const auto it = entry.find(key);
  json::Problem problem;
  return it != entry.end() && json::ReadValue(*it, out, problem);
}

}  // namespace

std::optional<AudioCatalogue> AudioCatalogue::Parse(std::string_view text, std::string* error,
                                                    std::vector<std::string>* problems) {
  Json root;
  const Json* clips = json::ParseListFile(text, "clips", root, error);
  if (!clips) return std::nullopt;
  AudioCatalogue catalogue;
  for (const Json& entry : *clips) {
    const auto problem = [&](std::string_view what) {
      if (problems) problems->push_back(std::string(what) + ": " + Describe(entry));
    };
    auto data = std::make_shared<AudioClipData>();
    if (!entry.is_object() || !Has(entry, "name", data->name) || data->name.empty()) {
      problem("clip without a name");
      continue;
    }
    // A length of exactly 0 is accepted.
    if (!Has(entry, "length", data->length) || data->length < 0.0f) {
      problem("clip without a length of 0 s or more");
      continue;
    }
    if (!Has(entry, "file", data->file) || !IsSafeFile(data->file)) {
      problem("clip without a file inside the audio folder");
      continue;
    }
    // A missing group is fine and stays empty; a group of the wrong type drops the whole entry.
    if (entry.contains("group") && !Has(entry, "group", data->group)) {
      problem("clip group is not a text");
      continue;
    }
    // Must come before the append, while the size is still the new clip's index and data has not
    // been moved from. Names a, b, a give a=0 and b=1: the third clip is not found by name but
    // still appears in Clips and Group.
    catalogue.byName_.try_emplace(data->name, catalogue.clips_.size());
    catalogue.clips_.emplace_back(std::move(data));
  }
  return catalogue;
}

AudioCatalogue AudioCatalogue::Load(std::string_view resourcePath) {
  const auto text = TextAssets::LoadText(resourcePath);
  if (!text) return {};
  std::string error;
  std::vector<std::string> problems;
  auto catalogue = Parse(*text, &error, &problems);
  if (!catalogue) {
    Log::Error("Audio catalogue is not valid: {}: {}", resourcePath, error);
    return {};
  }
  for (const auto& p : problems)
    Log::Error("Audio catalogue entry skipped: {}: {}", resourcePath, p);
  // Moving is sound because the map stores indices, not pointers into the vector.
  return std::move(*catalogue);
}

AudioClip AudioCatalogue::Find(std::string_view name) const {
  const auto it = byName_.find(name);
  return it == byName_.end() ? AudioClip() : clips_[it->second];
}

std::vector<AudioClip> AudioCatalogue::Group(std::string_view group) const {
  std::vector<AudioClip> out;
  for (const auto& clip : clips_)
    if (clip.group() == group) out.push_back(clip);
  return out;
}

}  // namespace engine
