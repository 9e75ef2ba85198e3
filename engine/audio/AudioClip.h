#pragma once
// A sound by name: what the clip catalogue (AudioCatalogue.h) knows of it,
// shared by every source that plays it. A clip read from a template field
// carries only its name until the audio service resolves it against the
// catalogue.

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Fields.h"

namespace engine {

struct AudioClipData {
  std::string name;
  float length = 0.0f;  // seconds
  std::string file;     // under the content's audio folder, for backends that play files
  std::string group;    // free label of the catalogue ("sfx", "music")
};

class AudioClip {
 public:
  AudioClip() = default;
  explicit AudioClip(std::shared_ptr<const AudioClipData> data) : data_(std::move(data)) {}
  // A clip known only by its name.
  static AudioClip Named(std::string name) {
    auto data = std::make_shared<AudioClipData>();
    data->name = std::move(name);
    return AudioClip(std::move(data));
  }

  bool IsValid() const { return data_ != nullptr; }
  explicit operator bool() const { return IsValid(); }
  const std::string& name() const { return data_ ? data_->name : Empty(); }
  float length() const { return data_ ? data_->length : 0.0f; }
  const std::string& file() const { return data_ ? data_->file : Empty(); }
  const std::string& group() const { return data_ ? data_->group : Empty(); }
  const AudioClipData* Data() const { return data_.get(); }

  // The same catalogue entry (or both none).
  friend bool operator==(const AudioClip& a, const AudioClip& b) { return a.data_ == b.data_; }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  std::shared_ptr<const AudioClipData> data_;
};

// In templates a clip is its name, or null for none.
template <>
struct FieldCodec<AudioClip> {
  static constexpr bool kHasRefs = false;
  static bool Read(AudioClip& v, const Json& j, FieldReadContext& ctx) {
    if (j.is_null()) {
      v = AudioClip();
      return true;
    }
    if (!j.is_string() || j.get<std::string>().empty())
      return ctx.Error("expects a clip name, or null"), false;
    v = AudioClip::Named(j.get<std::string>());
    return true;
  }
  static Json Write(const AudioClip& v, const GameObject*) {
    return v ? Json(v.name()) : Json(nullptr);
  }
};

}  // namespace engine
