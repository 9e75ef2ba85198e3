#include "engine/audio/AudioCatalogue.h"

#include <nlohmann/json.hpp>

#include <cmath>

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
    const std::size_t end = std::min(file.find('/', start), file.size());
    if (file.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

std::string Describe(const nlohmann::json& entry) {
  std::string text = entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return text;
}

}  // namespace

std::optional<AudioCatalogue> AudioCatalogue::Parse(std::string_view json, std::string* error,
                                                    std::vector<std::string>* problems) {
  const auto fail = [error](std::string why) -> std::optional<AudioCatalogue> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
  if (root.is_discarded()) return fail("not valid JSON");
  if (!root.is_object() || !root.contains("clips") || !root["clips"].is_array())
    return fail("expects an object with a list \"clips\"");
  AudioCatalogue catalogue;
  for (const auto& entry : root["clips"]) {
    const auto problem = [&](std::string_view why) {
      if (problems) problems->push_back(std::string(why) + ": " + Describe(entry));
    };
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
      problem("clip without a name");
      continue;
    }
    if (!entry.contains("length") || !entry["length"].is_number() ||
        !std::isfinite(entry["length"].get<double>()) || entry["length"].get<double>() < 0.0) {
      problem("clip without a length of 0 s or more");
      continue;
    }
    if (!entry.contains("file") || !entry["file"].is_string() ||
        !IsSafeFile(entry["file"].get<std::string>())) {
      problem("clip without a file inside the audio folder");
      continue;
    }
    if (entry.contains("group") && !entry["group"].is_string()) {
      problem("clip group is not a text");
      continue;
    }
    auto data = std::make_shared<AudioClipData>();
    data->name = entry["name"].get<std::string>();
    data->length = entry["length"].get<float>();
    data->file = entry["file"].get<std::string>();
    if (entry.contains("group")) data->group = entry["group"].get<std::string>();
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
