// Feeds arbitrary bytes to the audio catalogue reader: it parses or says
// why not, and every clip it keeps has a name, a length and a file, and is
// found by its name.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::vector<std::string> problems;
  const auto catalogue = engine::AudioCatalogue::Parse(text, &error, &problems);
  if (catalogue.has_value() == !error.empty()) __builtin_trap();
  if (!catalogue) return 0;
  for (const engine::AudioClip& clip : catalogue->Clips()) {
    if (clip.name().empty() || !std::isfinite(clip.length()) || clip.length() < 0.0f)
      __builtin_trap();
    if (clip.file().empty()) __builtin_trap();
    if (!catalogue->Find(clip.name())) __builtin_trap();
  }
  return 0;
}
