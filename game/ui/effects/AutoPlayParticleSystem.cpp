/*
 * Plays a particle effect and a random sound once the scene has loaded, then keeps itself going if
 * looping. The message handler starts a delay routine, the routine calls Play, and Play starts the
 * next delay. Both places stop the routine held in next_ before storing a new one, so a single
 * chain of plays is pending at a time.
 */
#include "game/ui/effects/AutoPlayParticleSystem.h"

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/MessageManager.h"
#include "game/ui/AudioController.h"

namespace game {

void AutoPlayParticleSystem::OnStart() {
  if (MessageManager* bus = MessageManager::Instance())
    bus->AddSubcriber(VellMessageType::OnSceneLoaded, this);
}

void AutoPlayParticleSystem::OnDestroy() {
  if (MessageManager* bus = MessageManager::Instance())
    bus->RemoveSubcriber(VellMessageType::OnSceneLoaded, this);
}

void AutoPlayParticleSystem::Handle(const Message& message) {
  // With onPlayOnAwake off, nothing starts here and the effect waits for a direct call to Play.
  if (message.type != VellMessageType::OnSceneLoaded || !onPlayOnAwake) return;
  originPosition = GetTransform().position();
  StopRoutine(*next_);
  next_ = StartRoutine(PlayAfter(startTimeDelay));
}

engine::Routine AutoPlayParticleSystem::PlayAfter(float seconds) {
  co_await engine::WaitForSeconds(seconds);
  Play();
}

void AutoPlayParticleSystem::Play() {
  engine::Random& random = GetWorld().GetRandom();
  if (isRandomPos) {
    const glm::vec3 offset{random.Range(-randomRange.x, randomRange.x),
                           random.Range(-randomRange.y, randomRange.y),
                           random.Range(-randomRange.z, randomRange.z)};
    // The offset is added to the stored place, not to the current position, so the strays of many
    // plays do not add up.
    GetTransform().SetPosition(originPosition + offset);
  }
  if (engine::ParticleSystem* particles = particleSystem.Get()) particles->Play();
  PlaySound();
  // A direct call during a pause drops the pending play; otherwise each such call would add
  // another loop.
  StopRoutine(*next_);
  if (isLoop) next_ = StartRoutine(PlayAfter(random.Range(timeDelayMin, timeDelayMax)));
}

void AutoPlayParticleSystem::PlaySound() {
  if (audioClip.empty()) return;
  // Indexing with the pick relies on the integer range leaving out its upper bound: three clips
  // give 0, 1 or 2.
  const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(audioClip.size()));
  const engine::AudioClip& clip = audioClip[static_cast<size_t>(pick)];
  if (engine::AudioSource* own = audioSource.Get()) {
    if (AudioController::SFX()) own->PlayOneShot(clip);
  } else if (AudioController* audio = AudioController::Instance()) {
    audio->PlaySfx(clip, 1.0f);
  }
}

void AutoPlayParticleSystem::Stop() {
  // Clearing the flag means a later Play runs once and does not repeat until isLoop is set again.
  isLoop = false;
  StopRoutine(*next_);
  if (engine::ParticleSystem* particles = particleSystem.Get()) particles->Stop();
}

}  // namespace game
