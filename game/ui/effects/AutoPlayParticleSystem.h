#pragma once
// An ambient effect of a scene (a distant blast, birds, sparks) that plays
// by itself once the scene has loaded, and, while isLoop is set, again and
// again after a random pause, optionally somewhere else near its place and
// with one of its sounds.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Routine.h"
#include "game/core/Message.h"
#include "game/ui/effects/FreshOnCopy.h"

namespace game {

class AutoPlayParticleSystem : public engine::Component, public IMessageHandle {
  ENGINE_COMPONENT(AutoPlayParticleSystem)

  engine::Handle<engine::ParticleSystem> particleSystem;
  bool onPlayOnAwake = true;
  float startTimeDelay = 2.0f;  // after the scene has loaded
  float timeDelayMin = 3.0f;    // the pause between two plays, drawn evenly
  float timeDelayMax = 6.0f;
  bool isLoop = false;
  bool isRandomPos = false;
  glm::vec3 randomRange{0.0f};     // the most each play strays from the place, per axis
  glm::vec3 originPosition{0.0f};  // the place, as it was when the scene loaded
  std::vector<engine::AudioClip> audioClip;
  engine::Handle<engine::AudioSource> audioSource;  // none: the effects channel

  template <typename F>
  static void Describe(F& f) {
    f.Add("particleSystem", &AutoPlayParticleSystem::particleSystem);
    f.Add("onPlayOnAwake", &AutoPlayParticleSystem::onPlayOnAwake);
    f.Add("startTimeDelay", &AutoPlayParticleSystem::startTimeDelay);
    f.Add("timeDelayMin", &AutoPlayParticleSystem::timeDelayMin);
    f.Add("timeDelayMax", &AutoPlayParticleSystem::timeDelayMax);
    f.Add("isLoop", &AutoPlayParticleSystem::isLoop);
    f.Add("isRandomPos", &AutoPlayParticleSystem::isRandomPos);
    f.Add("randomRange", &AutoPlayParticleSystem::randomRange);
    f.Add("audioClip", &AutoPlayParticleSystem::audioClip);
    f.Add("audioSource", &AutoPlayParticleSystem::audioSource);
  }

  // Plays the effect (and a sound) now, and again after a pause while
  // isLoop is set.
  void Play();
  // Ends the repetition and stops the particles.
  void Stop();

  void Handle(const Message& message) override;

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  engine::Routine PlayAfter(float seconds);
  void PlaySound();

  FreshOnCopy<engine::RoutineHandle> next_;
};

}  // namespace game
