#pragma once
// The reminders' sender: the permission, the reminder channel, and one
// notification at a time on it, through the engine's local-notification
// service (engine/services/Notifications.h).

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/WallClock.h"

namespace engine {
class Notifications;
}

namespace game {

class AndroidNotifications final : public engine::Component {
  ENGINE_COMPONENT(AndroidNotifications)

  static constexpr std::string_view kChannelId = "default_channel";
  static constexpr std::string_view kChannelName = "Default Channel";
  static constexpr std::string_view kChannelDescription = "Full Lives";
  static constexpr int kChannelImportance = 3;
  static constexpr std::string_view kSmallIcon = "icon_1";
  static constexpr std::string_view kLargeIcon = "icon_0";
  // Every reminder comes back a week later until the schedule is replaced.
  static constexpr std::int64_t kRepeatSeconds = 7 * 24 * 60 * 60;

  template <typename F>
  static void Describe(F&) {}

  // Asks the user for the permission unless it was granted.
  void RequestAuthorization();
  void RegisterNotificationChannel();
  // A notification on the reminder channel at `fireTime` (local), with the
  // two icons, repeating every 7 days.
  void SendNotification(std::string_view title, std::string_view text,
                        const engine::DateTime& fireTime);
  // Every notification of the game that is still to come.
  void CancelAllNotifications();
  // The local time the notifications are measured against.
  engine::DateTime Now();

 private:
  engine::Notifications& Service();
};

}  // namespace game
