#pragma once
// Local notifications kept on the player's machine: what is scheduled lives
// in one JSON file in the data folder,
//
//   {"nextId":3,"notifications":[{"id":2,"channel":"default_channel",
//     "title":"...","body":"...","smallIcon":"icon_1","largeIcon":"icon_0",
//     "at":"2027-01-04T20:00:00","repeatSeconds":604800}]}
//
// replaced whole and atomically (a temporary file, flushed, renamed over it),
// so a crash leaves either the old schedule or the new one. A file that
// cannot be read as a schedule is reported in one log line and taken as
// empty; the next change replaces it.
//
// While the game runs, a notification whose time has come is shown through
// the `show` function given (a desktop notification) or, without one or when
// it could not show it, written as a log line; a repeating one then moves on
// to its next time, any other is removed. The schedule is written before
// anything is shown, so a crash in between can lose a notification but never
// show it twice.
//
// A notification whose time passed while the game was closed is dropped at
// the next start (a repeating one moves on to its next time to come): the
// player is back, and a reminder to come back, or a pile of them at once,
// would only be noise.
//
// With a trace on, each notification scheduled, shown or dropped is a trace
// record "notification" with `event` ("scheduled", "delivered", "missed"),
// `title` and `at` (its fire time, as FormatLocalTime writes it).

#include <filesystem>
#include <functional>
#include <vector>

#include "engine/services/Notifications.h"

namespace engine {

struct LocalNotificationsSettings {
  std::filesystem::path file;       // the schedule's file
  std::function<DateTime()> clock;  // empty: WallClock::Current()
  // True when shown; empty or false: a log line.
  std::function<bool(const Notification&)> show;
};

class LocalNotifications final : public Notifications {
 public:
  static constexpr const char* kFileName = "notifications.json";

  // Reads the schedule from the file at once.
  explicit LocalNotifications(LocalNotificationsSettings settings);
  // Writes what is not written yet.
  ~LocalNotifications() override;
  LocalNotifications(const LocalNotifications&) = delete;
  LocalNotifications& operator=(const LocalNotifications&) = delete;

  bool HasPermission() const override { return permission_; }
  void RequestPermission() override { permission_ = true; }
  void RegisterChannel(const NotificationChannel& channel) override;
  std::int64_t Schedule(const Notification& notification) override;
  void CancelAll() override;
  std::vector<ScheduledNotification> Pending() const override { return pending_; }
  DateTime Now() const override;
  // The first call drops what came due while the game was closed; later
  // calls deliver what has come due since. Changes are written here.
  void Update() override;

  const std::vector<NotificationChannel>& Channels() const { return channels_; }
  // Writes the schedule now if it changed; false when it could not be
  // written (one log line; the next change tries again).
  bool Flush();
  const std::filesystem::path& File() const { return file_; }

 private:
  void Load();
  // Moves `entry` past `now`; false when it does not repeat (remove it).
  static bool MoveOnPast(ScheduledNotification& entry, const DateTime& now);
  static void EmitTrace(std::string_view event, const Notification& notification);

  std::filesystem::path file_;
  std::function<DateTime()> clock_;
  std::function<bool(const Notification&)> show_;
  std::vector<ScheduledNotification> pending_;
  std::vector<NotificationChannel> channels_;
  std::int64_t nextId_ = 1;
  bool permission_ = false;
  bool started_ = false;
  bool dirty_ = false;
};

}  // namespace engine
