#pragma once
// Local notifications as a game asks for them: the permission to show them,
// channels, and notifications scheduled for a local calendar time, once or
// repeating. LocalNotifications.h is the implementation kept in the player's
// data folder and shown on the desktop.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/WallClock.h"

namespace engine {

struct NotificationChannel {
  std::string id;
  std::string name;
  std::string description;
  std::int32_t importance = 3;  // 3: the default importance
};

struct Notification {
  std::string channel;
  std::string title;
  std::string body;
  std::string smallIcon;
  std::string largeIcon;
  DateTime fireTime;               // local calendar time
  std::int64_t repeatSeconds = 0;  // 0: shown once
};

struct ScheduledNotification {
  std::int64_t id = 0;
  Notification notification;
};

class Notifications {
 public:
  virtual ~Notifications() = default;

  virtual bool HasPermission() const = 0;
  // Asks the user once; a desktop grants it at once.
  virtual void RequestPermission() = 0;
  virtual void RegisterChannel(const NotificationChannel& channel) = 0;
  // Returns the new notification's id.
  virtual std::int64_t Schedule(const Notification& notification) = 0;
  virtual void CancelAll() = 0;
  // What is still to come, in the order scheduled.
  virtual std::vector<ScheduledNotification> Pending() const = 0;
  // The local time fire times are measured against: schedules built from it
  // come due on the same clock that delivers them.
  virtual DateTime Now() const = 0;
  // Delivers what has come due; the world calls it as frames run.
  virtual void Update() = 0;
};

// "2027-01-04T20:00:00": the form of fire times in files and traces.
std::string FormatLocalTime(const DateTime& time);
// The inverse; false for anything else or an invalid date.
bool ParseLocalTime(std::string_view text, DateTime& out);

}  // namespace engine
