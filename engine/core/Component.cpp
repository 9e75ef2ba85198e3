/*
 * Reduces the enabled flag, the life-cycle flags and the object's hierarchy state to one running
 * state, and acts only when that state changes. Routines and lookups go through the owner, so they
 * need one.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/RoutineScheduler.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
  return owner_->GetTransform();
}

World& Component::GetWorld() const {
  return owner_->GetWorld();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) RefreshEnabled();
}

void Component::RefreshEnabled() {
  const bool want = enabled_ && created_ && !destroying_ && owner_ && owner_->activeInHierarchy_;
  if (want == isEnabledNow_) return;
  World& world = owner_->GetWorld();
  // Set before the hooks, so that a SetEnabled call made inside OnEnable or OnDisable compares
  // against the new state.
  isEnabledNow_ = want;
  if (want) {
    // A component that has already started rejoins the updates without queueing OnStart again.
    if (started_)
      world.AddToUpdateList(*this);
    else
      world.QueueStart(*this);
    OnEnable();
  } else {
    world.RemoveFromUpdateList(*this);
    OnDisable();
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return GetWorld().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& routine) {
  GetWorld().Routines().Stop(routine);
}

void Component::StopAllRoutines() {
  GetWorld().Routines().StopAll(*this);
}

}  // namespace engine
