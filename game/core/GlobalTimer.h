#pragma once
// The game's running "now" in time-stamp seconds, ticking once per real
// second: countdowns read it instead of the clock, tick listeners hear every
// second, and local midnight triggers the once-a-day reset.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/WallClock.h"
#include "game/core/Singleton.h"

namespace game {

class ITimer {
 public:
  virtual void OnTick() = 0;
  virtual void OnAddTime(int sec) = 0;
  // True when the listener is gone and its entry must be removed.
  virtual bool IsNull() { return false; }

 protected:
  ITimer() : alive_(std::make_shared<bool>(true)) {}
  ITimer(const ITimer&) : ITimer() {}
  ITimer& operator=(const ITimer&) { return *this; }
  virtual ~ITimer() { *alive_ = false; }

 private:
  friend class GlobalTimer;
  std::shared_ptr<bool> alive_;
};

class GlobalTimer : public engine::Component {
  ENGINE_COMPONENT(GlobalTimer)

  static GlobalTimer* Instance() { return RegisteredInCurrentWorld<GlobalTimer>(); }

  double UnixTimeStampNow = 0.0;
  double UnixTimeStampMidnight = 0.0;   // 23:59:59 of the current local day
  double UnixServerTimeStampNow = 0.0;  // counts the ticks from 0; no server sets it
  double UnixTimePlay = 0.0;            // seconds ticked since focus was last gained
  int SubCount = 0;

  double GetUnixTimeStampNow(bool serverTime) const {
    return serverTime ? UnixServerTimeStampNow : UnixTimeStampNow;
  }
  // The current date and time in UTC.
  static engine::DateTime LocalUTC();

  void SubcribeITimer(ITimer* it) { Subscribe(iTimers, it); }
  void SubcribeImmortalTimer(ITimer* it) { Subscribe(iImmortalTimers, it); }
  void UnSubcribeITimer(ITimer* it) { Unsubscribe(iTimers, it); }
  void UnSubcribeImmortalTimer(ITimer* it) { Unsubscribe(iImmortalTimers, it); }
  void OnAddTime(int Value);
  void ClearTimers() { iTimers.clear(); }
  int TimerCount() const { return static_cast<int>(iTimers.size()); }
  int ImmortalTimerCount() const { return static_cast<int>(iImmortalTimers.size()); }

  // One tick of the per-second routine; public so that tools can step it.
  void Tick();

  struct Entry {
    ITimer* timer = nullptr;
    std::weak_ptr<bool> alive;
    bool IsGone() const {
      auto a = alive.lock();
      return !a || !*a || timer->IsNull();
    }
  };

 protected:
  void OnStart() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

 private:
  static void Subscribe(std::vector<Entry>& list, ITimer* it);
  static void Unsubscribe(std::vector<Entry>& list, ITimer* it);
  // Calls `call` on every live entry from the last to the first, removing
  // the ones that are gone.
  template <typename F>
  static void ForEachFromLast(std::vector<Entry>& list, F call);
  // 23:59:59 of the local day that holds `stamp`.
  static double MidnightOf(double stamp);

  std::vector<Entry> iTimers;
  std::vector<Entry> iImmortalTimers;
};

}  // namespace game
