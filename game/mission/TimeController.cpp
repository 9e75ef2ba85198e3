#include "game/mission/TimeController.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"

namespace game {
namespace {

constexpr float kPhysicsStep = 0.02f;

engine::Tween TweenTimeScale(engine::World& world, float to, float duration) {
  // The tween runs on game time, so it slows down as it slows the game.
  return engine::To(
      world, [&world] { return world.GetTime().timeScale; },
      [&world](float s) { TimeController::SetTimeScale(world, s); }, to, duration);
}

// The hold and the return of a moment. They are deliberately not stopped by
// a cut: the return tween then runs from 1 to 1 and ends the moment again.
engine::Routine HoldThenReturn(TimeController* self, float duration, float holdTime) {
  co_await engine::WaitForSecondsRealtime(holdTime);
  engine::World& world = self->GetWorld();
  engine::Handle<TimeController> handle(self);
  TweenTimeScale(world, 1.0f, duration).SetTarget(self->GetGameObject()).OnComplete([handle] {
    if (TimeController* t = handle.Get()) t->isSlowMotion = false;
  });
}

}  // namespace

void TimeController::SetTimeScale(engine::World& world, float scale) {
  world.SetTimeScale(scale);
  if (scale > 0.0f) world.SetFixedDeltaTime(kPhysicsStep / scale);
  if (engine::Trace& trace = world.GetTrace(); trace.Enabled())
    trace.Emit("timescale", {{"value", scale}});
}

void TimeController::DoSlowMotion(float targetScale, float duration, float holdTime,
                                  bool canKillTween) {
  isSlowMotion = true;
  canKillTween_ = canKillTween;
  engine::Handle<TimeController> handle(this);
  slowDown_ = TweenTimeScale(GetWorld(), targetScale, duration)
                  .SetTarget(GetGameObject())
                  .OnComplete([handle, duration, holdTime] {
                    if (TimeController* t = handle.Get())
                      t->StartRoutine(HoldThenReturn(t, duration, holdTime));
                  });
}

void TimeController::DoKillSlowMotion() {
  engine::Log::Info("DoKillSlowMotion");
  if (!canKillTween_) return;
  // A stopped slow-down never completes, so its hold and return never come.
  if (slowDown_.IsActive()) slowDown_.Kill();
  GetWorld().SetTimeScale(1.0f);
  GetWorld().SetFixedDeltaTime(kPhysicsStep);
  if (engine::Trace& trace = GetWorld().GetTrace(); trace.Enabled())
    trace.Emit("timescale", {{"value", 1.0f}});
  isSlowMotion = false;
}

void TimeController::OnRegistration() {
  if (GetWorld().GetTime().timeScale != 1.0f) SetTimeScale(GetWorld(), 1.0f);
}

void TimeController::OnDestroy() {
  if (!isSlowMotion) return;
  isSlowMotion = false;
  SetTimeScale(GetWorld(), 1.0f);
}

}  // namespace game
