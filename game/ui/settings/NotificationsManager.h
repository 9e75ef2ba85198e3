#pragma once
// The local reminders: two a day for a week (11:00 and 20:00), their texts
// taken in turn from a rotation, scheduled afresh each time the game goes
// away (loses focus, is minimised or closes) so that the first comes a few
// hours after the player left.
//
// Each reminder text is a title and a body joined by "|". The rotation is the
// first `length` texts; today's first slot starts at text (2·w) mod length,
// w being today's day of the week (Sunday 0), so each weekday begins the
// week's round at a different place.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/WallClock.h"
#include "game/core/Singleton.h"
#include "game/ui/settings/AndroidNotifications.h"

namespace game {

struct Reminder {
  std::string title;
  std::string body;
  engine::DateTime fireTime;
};

// Sunday 0 to Saturday 6.
int DayOfWeek(const engine::DateTime& date);

// The week of reminders for a game leaving at `now`: for day i = 0 to 6 and
// slot s (0: 11:00, 1: 20:00), text (2i + s + (2w mod length)) mod length,
// at that day's slot hour; a slot of today whose hour has come already goes
// to the same day next week. Nothing without a first text. A rotation
// longer than the texts there are counts only the texts there are; a text
// without "|" is all title.
std::vector<Reminder> BuildReminders(const std::vector<std::string>& texts, std::int32_t length,
                                     const engine::DateTime& now);

class NotificationsManager : public SingletonPersistent<NotificationsManager> {
  ENGINE_COMPONENT(NotificationsManager)
  NotificationsManager();

  static constexpr int kDays = 7;
  static constexpr int kSlotHours[2] = {11, 20};

  // The sender; made on this object when none is given.
  engine::Handle<AndroidNotifications> androidNotifications;
  std::vector<std::string> notiDataBuilder;
  // How many of the texts take part in the rotation.
  std::int32_t length = 8;

  template <typename F>
  static void Describe(F& f) {
    f.Add("androidNotifications", &NotificationsManager::androidNotifications);
    f.Add("notiDataBuilder", &NotificationsManager::notiDataBuilder);
    f.Add("length", &NotificationsManager::length);
  }

  // Cancels every reminder and schedules the coming week's.
  void ScheduleReminders();

 protected:
  void OnRegistration() override;
  void OnStart() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  AndroidNotifications& Sender();
};

}  // namespace game
