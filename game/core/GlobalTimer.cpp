/*
 * Advances the running time stamps once per real second, calls the subscribed listeners and starts
 * a new day when midnight is reached. OnStart reads the clock and launches the endless routine
 * that calls Tick. Between clock readings the stamps move only by whole ticks; focus and pause
 * events bring the current stamp back to the clock.
 */
#include "game/core/GlobalTimer.h"

#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/routine/Routine.h"
#include "game/core/ToolHelper.h"
#include "game/data/DataController.h"

namespace game {
namespace {

engine::Routine TickEverySecond(GlobalTimer* timer) {
  for (;;) {
    co_await engine::WaitForSecondsRealtime(1.0f);
    timer->Tick();
  }
}

}  // namespace

void GlobalTimer::OnStart() {
  // A second timer keeps ticking on its own, but the first stays registered.
  if (!RegisteredIn<GlobalTimer>(&GetWorld())) {
    Register<GlobalTimer>(GetWorld(), this);
    GetWorld().KeepAcrossScenes(GetGameObject());
  }
  UnixTimeStampNow = ToolHelper::ConvertToUnixTimeNow();
  UnixTimeStampMidnight = MidnightOf(UnixTimeStampNow);
  StartRoutine(TickEverySecond(this));
}

void GlobalTimer::OnDestroy() {
  // Only the registered timer clears the registration, so destroying a second one leaves the first
  // reachable.
  if (RegisteredIn<GlobalTimer>(&GetWorld()) == this) Register<GlobalTimer>(GetWorld(), nullptr);
}

double GlobalTimer::MidnightOf(double stamp) {
  // Stamp 100000 lies in day 1, which starts at 86400, so the result is 172799.
  const double dayStart = std::floor(stamp / 86400.0) * 86400.0;
  return dayStart + 86400.0 - 1.0;
}

template <typename F>
void GlobalTimer::ForEachFromLast(std::vector<Entry>& list, F call) {
  // A listener may subscribe or unsubscribe others while it is called: the
  // position is checked against the list at every step.
  for (size_t i = list.size(); i-- > 0;) {
    if (i >= list.size()) {
      i = list.size();
      continue;
    }
    // Erasing here skips nobody: the entries that shift down were already visited, and the loop
    // goes on at i - 1.
    if (list[i].IsGone()) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    call(*list[i].timer);
  }
}

void GlobalTimer::Tick() {
  // A time scale of 0 freezes the stamps and the listeners, though the midnight check below still
  // runs. Stamps advance first, so listeners read the new second.
  if (GetWorld().GetTime().timeScale != 0.0f) {
    UnixTimeStampNow += 1.0;
    UnixServerTimeStampNow += 1.0;
    UnixTimePlay += 1.0;
    SubCount = static_cast<int>(iTimers.size());
    ForEachFromLast(iTimers, [](ITimer& t) { t.OnTick(); });
    ForEachFromLast(iImmortalTimers, [](ITimer& t) { t.OnTick(); });
  }
  // With midnight at 172799, the search starts from at least 172800 and gives 259199. If the clock
  // is several days ahead, its later stamp wins and those days share one reset.
  if (UnixTimeStampMidnight - UnixTimeStampNow <= 0.0) {
    // The next midnight is taken from the day after the one that just ended,
    // so that a now-stamp standing on 23:59:59 cannot reset the day twice.
    UnixTimeStampMidnight =
        MidnightOf(std::max(UnixTimeStampMidnight + 1.0, ToolHelper::ConvertToUnixTimeNow()));
    if (DataController* data = DataController::Instance()) data->ResetNewDay();
  }
}

void GlobalTimer::OnAddTime(int Value) {
  // Immortal timers are not told about added time.
  ForEachFromLast(iTimers, [Value](ITimer& t) { t.OnAddTime(Value); });
}

void GlobalTimer::Subscribe(std::vector<Entry>& list, ITimer* it) {
  if (!it) return;
  // A new listener can occupy the address of a destroyed one, so an expired entry does not count
  // as a duplicate.
  for (const auto& e : list)
    if (e.timer == it && !e.alive.expired()) return;
  list.push_back({it, it->alive_});
}

void GlobalTimer::Unsubscribe(std::vector<Entry>& list, ITimer* it) {
  std::erase_if(list, [it](const Entry& e) { return e.timer == it; });
}

void GlobalTimer::OnApplicationFocus(bool hasFocus) {
  UnixTimeStampNow = ToolHelper::ConvertToUnixTimeNow();
  if (hasFocus) UnixTimePlay = 0.0;
}

void GlobalTimer::OnApplicationPause(bool) {
  UnixTimeStampNow = ToolHelper::ConvertToUnixTimeNow();
}

engine::DateTime GlobalTimer::LocalUTC() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // std::tm counts years from 1900 and months from 0.
  return {utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,         utc.tm_hour,
          utc.tm_min,         utc.tm_sec,     static_cast<int>(ms)};
}

}  // namespace game
