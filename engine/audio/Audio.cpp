/*
 * Keeps the world's sources and the audio backend in step. Step runs in the render phase: each
 * registered source syncs its voices first, then the backend updates. Sources are held as plain
 * pointers, so each must remove itself before it dies. Voice ids belong to the backend that issued
 * them, which is why replacing the backend also clears the ids that sources hold.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"

namespace engine {

Audio::Audio(World& world) : world_(&world) {
  auto silent = std::make_unique<SilentAudioBackend>();
  // Taken before ownership moves into backend_, and usable only as long as backend_ holds this
  // object.
  silent_ = silent.get();
  backend_ = std::move(silent);
  sources_.reserve(32);
  hook_ = world.AddHook(FramePhase::Render, [this] { Step(); });
}

Audio::~Audio() {
  world_->RemoveHook(hook_);
  // Sources outlive the service only in a world being torn down; they must
  // not reach back into it.
  for (AudioSource* s : sources_) {
    // With the flag cleared, the source's later OnDisable returns before it asks the world for
    // this service.
    s->registered_ = false;
    s->main_ = {};
    s->oneShots_.clear();
  }
}

void Audio::UseBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) return;
  for (AudioSource* s : sources_) {
    // Old ids are forgotten rather than stopped; kept, they could match unrelated voices of the
    // new backend.
    s->main_ = {};
    s->oneShots_.clear();
  }
  // Null for any other backend type. The cast must read the pointer before the move below empties
  // it.
  silent_ = dynamic_cast<SilentAudioBackend*>(backend.get());
  backend_ = std::move(backend);
}

const AudioCatalogue& Audio::Catalogue() {
  if (!catalogueLoaded_) {
    // Set before loading, so a load that yields an empty catalogue is not repeated on every
    // lookup.
    catalogueLoaded_ = true;
    catalogue_ = AudioCatalogue::Load();
  }
  return catalogue_;
}

void Audio::SetCatalogue(AudioCatalogue catalogue) {
  catalogue_ = std::move(catalogue);
  catalogueLoaded_ = true;
  unknownLogged_.clear();
}

AudioClip Audio::Resolve(const AudioClip& clip) {
  if (!clip) return {};
  AudioClip found = Catalogue().Find(clip.name());
  if (!found && !unknownLogged_.contains(clip.name())) {
    Log::Warning("Audio clip not in the catalogue: {}", clip.name());
    unknownLogged_.insert(clip.name());
  }
  return found;
}

void Audio::SetChannelVolume(AudioChannel channel, float volume) {
  Slot(channel).volume = std::clamp(volume, 0.0f, 1.0f);
}

void Audio::SetChannelMuted(AudioChannel channel, bool muted) {
  Slot(channel).muted = muted;
}

// Muting leaves the stored volume alone: a channel at 0.6 gives 0 while muted and 0.6 again
// afterwards.
float Audio::ChannelGain(AudioChannel channel) const {
  const ChannelState& c = Slot(channel);
  return c.muted ? 0.0f : c.volume;
}

double Audio::Now() const {
  return world_->GetTime().unscaledTime;
}

void Audio::Add(AudioSource& source) {
  // A source listed twice would be synced twice a frame.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.push_back(&source);
}

void Audio::Remove(AudioSource& source) {
  std::erase(sources_, &source);
}

void Audio::Step() {
  const double now = Now();
  for (AudioSource* s : sources_) s->Sync(*this, now);
  backend_->Update(now);
}

}  // namespace engine
