/*
 * Plays one-shot clips through an audio source that is looked up on first need. A missing clip or
 * source means silence.
 */
#include "game/ui/settings/OneShotSounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/ui/AudioController.h"

namespace game {

namespace {

// The source is taken by reference, so one found on the object is stored in the component's field
// and later calls skip the search.
engine::AudioSource* SourceOf(engine::Component& owner,
                              engine::Handle<engine::AudioSource>& source) {
  if (!source) source = owner.GetGameObject().GetComponent<engine::AudioSource>();
  return source.Get();
}

}  // namespace

void AutoPlaySFX::OnStart() {
  if (!AudioController::SFX() || !clip) return;
  if (engine::AudioSource* source = SourceOf(*this, audioSource)) source->PlayOneShot(clip);
}

void SfxSource::OnEnable() {
  if (!playOnAwake || clips.empty()) return;
  engine::AudioSource* source = SourceOf(*this, audioSource);
  if (!source) return;
  const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(clips.size()));
  source->PlayOneShot(clips[static_cast<std::size_t>(pick)]);
}

}  // namespace game
