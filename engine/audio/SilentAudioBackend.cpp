/*
 * Imitates playback with clock arithmetic. Start adds an entry to the record and fills a voice
 * slot; later calls find that slot by id and work out from start time and clip length whether it
 * still sounds. Queries that take no time use lastNow_, which Start and Update set, so their
 * answers are as fresh as the last of those calls.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>

#include "engine/core/Trace.h"

namespace engine {

// At least 2, because Start drops half the capacity when full; half of 1 rounds to 0, so nothing
// would be dropped and the record would keep growing.
SilentAudioBackend::SilentAudioBackend(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 2)) {
  played_.reserve(capacity_);
  voices_.reserve(64);
}

VoiceId SilentAudioBackend::Start(const VoiceStart& voice, double now) {
  lastNow_ = now;
  // Keep the newer half when the record is full; the erase moves elements
  // within the reserved buffer, so recording never allocates once warm.
  if (played_.size() >= capacity_)
    played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(capacity_ / 2));
  // When a record of 4096 is full, the oldest 2048 have just gone and this makes 2049.
  played_.push_back({voice.clip, voice.volume, voice.channel, voice.loop, now});
  ++playedCount_;
  if (Trace* trace = CurrentTrace(); trace && trace->Enabled())
    trace->Emit("sound", {{"name", voice.clip.name()}, {"volume", voice.volume}});

  const VoiceId id = nextId_++;
  // After the largest id the counter wraps to 0, which means no voice, so it moves on to 1.
  if (nextId_ == kNoVoice) nextId_ = 1;
  // Reuse the slot of a voice that has fallen silent.
  auto slot =
      std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return !Sounds(v, now); });
  Voice fresh{id, voice.clip, now, voice.volume, voice.loop, false};
  // Once its slot is overwritten, the old id is no longer found: it reads as not playing, and
  // volume changes to it are ignored.
  if (slot != voices_.end())
    *slot = std::move(fresh);
  else
    voices_.push_back(std::move(fresh));
  return id;
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (Voice* v = Find(voice)) v->volume = volume;
}

void SilentAudioBackend::Stop(VoiceId voice) {
  if (Voice* v = Find(voice)) v->stopped = true;
}

bool SilentAudioBackend::IsPlaying(VoiceId voice, double now) const {
  const Voice* v = Find(voice);
  return v && Sounds(*v, now);
}

float SilentAudioBackend::VolumeOf(VoiceId voice) const {
  const Voice* v = Find(voice);
  return v && Sounds(*v, lastNow_) ? v->volume : 0.0f;
}

float SilentAudioBackend::SoundingVolume(std::string_view clipName) const {
  const Voice* latest = nullptr;
  // Slots are reused, so position says nothing about age; the highest id picks the latest start.
  for (const auto& v : voices_)
    if (Sounds(v, lastNow_) && v.clip.name() == clipName && (!latest || v.id > latest->id))
      latest = &v;
  return latest ? latest->volume : 0.0f;
}

int SilentAudioBackend::SoundingCount(double now) const {
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                        [&](const Voice& v) { return Sounds(v, now); }));
}

bool SilentAudioBackend::Sounds(const Voice& v, double now) const {
  if (v.stopped || v.id == kNoVoice) return false;
  // The end is exclusive: a 0.5 s clip started at 10.0 is over at 10.5, and one of length 0 sounds
  // only if looping.
  return v.loop || now < v.start + static_cast<double>(v.clip.length());
}

// The pointer is good only until the next Start, which may grow the vector or reuse the slot.
SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) {
  if (id == kNoVoice) return nullptr;
  for (auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) const {
  if (id == kNoVoice) return nullptr;
  for (const auto& v : voices_)
    if (v.id == id) return &v;
  return nullptr;
}

}  // namespace engine
