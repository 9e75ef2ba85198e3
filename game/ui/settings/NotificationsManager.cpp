/*
 * Builds the week's reminders by pure calculation from the texts, the length and a given time,
 * then sends them one by one. Losing focus, pausing and quitting all lead to ScheduleReminders,
 * which replaces the whole schedule, so running it several times in one departure leaves no
 * duplicates.
 */
#include "game/ui/settings/NotificationsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace game {

namespace {

// Kept with their spaces on either side of "|", as written.
const std::vector<std::string>& DefaultReminderTexts() {
  static const std::vector<std::string> texts = {
      "Marrowfield Calls! 💥 | Fight on the fierce frontline of WW2!",
      "The Frontline Awaits! 🗺️| Complete the mission, save the world!",
      "Marrowfield: Get Into Battle Now! 🔫| New weapons, new enemies, are you ready?",
      "Heroes of WW2, Come In! 🎖️| Big update! Play now to get rewards!",
      "Experience War! 🔥| Shoot down the enemy, win!",
      "WW2: Get Ready to Fight! 🛡️| Join the epic battle now!",
      "New Missions Are Here! 📜| Are you ready for the frontline?",
      "Ashgrove: Action! 🚀| Marrowfield: Play to feel!",
      "Don't Miss Marrowfield! 🚨| New missions await you!",
      "Join the Great WW2 War! 🌍| A relentless battle! 💪",
  };
  return texts;
}

// In C++ % keeps the sign of the dividend, so a date before 1970 could give a negative weekday.
// Five days before the epoch, -5 + 4 = -1 becomes 6, a Saturday.
int PositiveModulo(std::int64_t value, std::int64_t divisor) {
  return static_cast<int>(((value % divisor) + divisor) % divisor);
}

}  // namespace

int DayOfWeek(const engine::DateTime& date) {
  // 1970-01-01 was a Thursday.
  return PositiveModulo(engine::DaysFromCivil(date.year, date.month, date.day) + 4, 7);
}

std::vector<Reminder> BuildReminders(const std::vector<std::string>& texts, std::int32_t length,
                                     const engine::DateTime& now) {
  std::vector<Reminder> reminders;
  // Ten texts with length 8 give a rotation of 8, and length 20 gives 10. A zero or negative
  // length must leave before the modulo below, which would divide by zero.
  const std::int64_t rotation =
      std::min<std::int64_t>(length, static_cast<std::int64_t>(texts.size()));
  if (texts.empty() || rotation <= 0) return reminders;
  const int w = DayOfWeek(now);
  const std::int64_t today = engine::DaysFromCivil(now.year, now.month, now.day);
  for (int i = 0; i < NotificationsManager::kDays; ++i)
    for (int s = 0; s < 2; ++s) {
      const int hour = NotificationsManager::kSlotHours[s];
      // On a Wednesday w is 3, so with a rotation of 8 today's slots take texts 6 and 7, and
      // tomorrow's wrap round to 0 and 1.
      const int index = PositiveModulo(2 * i + s + PositiveModulo(2 * w, rotation), rotation);
      const std::string& text = texts[static_cast<std::size_t>(index)];
      const std::size_t bar = text.find('|');
      Reminder reminder;
      // Without a bar, find returns npos and substr takes the whole text. A second bar ends the
      // body: "A | B | C" gives "A " and " B ", spaces kept.
      reminder.title = text.substr(0, bar);
      if (bar != std::string::npos) {
        const std::size_t next = text.find('|', bar + 1);
        reminder.body = text.substr(bar + 1, next == std::string::npos ? next : next - bar - 1);
      }
      // Leaving at 12:30 moves today's 11:00 slot seven days on but keeps 20:00 today. Leaving at
      // 11:00 exactly also moves it, so no reminder is set for an hour already begun.
      const int days = (i == 0 && now.hour >= hour) ? 7 : i;
      engine::DateTime at;
      engine::CivilFromDays(today + days, at.year, at.month, at.day);
      at.hour = hour;
      reminder.fireTime = at;
      reminders.push_back(std::move(reminder));
    }
  return reminders;
}

NotificationsManager::NotificationsManager() : notiDataBuilder(DefaultReminderTexts()) {}

void NotificationsManager::OnRegistration() {
  Sender();
}

AndroidNotifications& NotificationsManager::Sender() {
  if (!androidNotifications) {
    engine::GameObject& self = GetGameObject();
    AndroidNotifications* sender = self.GetComponent<AndroidNotifications>();
    androidNotifications = sender ? sender : &self.AddComponent<AndroidNotifications>();
  }
  return *androidNotifications;
}

void NotificationsManager::OnStart() {
  // Reminders go out whether or not the permission is granted: a later grant
  // finds them there.
  Sender().RequestAuthorization();
  Sender().RegisterNotificationChannel();
}

void NotificationsManager::ScheduleReminders() {
  // An empty list returns before the cancel, so the earlier schedule stays in place.
  if (notiDataBuilder.empty()) return;
  AndroidNotifications& sender = Sender();
  sender.CancelAllNotifications();
  for (const Reminder& r : BuildReminders(notiDataBuilder, length, sender.Now()))
    sender.SendNotification(r.title, r.body, r.fireTime);
}

void NotificationsManager::OnApplicationFocus(bool hasFocus) {
  // Coming back leaves the schedule as it is until the next time away.
  if (!hasFocus) ScheduleReminders();
}

void NotificationsManager::OnApplicationPause(bool paused) {
  if (paused) ScheduleReminders();
}

void NotificationsManager::OnApplicationQuit() {
  // Closing the game is the desktop's way of going away for good.
  ScheduleReminders();
  // This override replaces the base class's quit step, so it has to be called on from here.
  SingletonPersistent<NotificationsManager>::OnApplicationQuit();
}

}  // namespace game
