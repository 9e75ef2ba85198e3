/*
 * Passes each request on to the engine's notification service, which is looked up anew on every
 * call, so nothing about permission or pending reminders is kept here. Registration and sending
 * share one channel id, which ties each notification to the registered channel.
 */
#include "game/ui/settings/AndroidNotifications.h"

#include <string>

#include "engine/core/World.h"
#include "engine/services/OutsideServices.h"

namespace game {

engine::Notifications& AndroidNotifications::Service() {
  return GetWorld().Service<engine::OutsideServices>().GetNotifications();
}

void AndroidNotifications::RequestAuthorization() {
  engine::Notifications& service = Service();
  // Checking first means a player who has already agreed isn't asked again each time this runs.
  if (!service.HasPermission()) service.RequestPermission();
}

void AndroidNotifications::RegisterNotificationChannel() {
  Service().RegisterChannel({std::string(kChannelId), std::string(kChannelName),
                             std::string(kChannelDescription), kChannelImportance});
}

void AndroidNotifications::SendNotification(std::string_view title, std::string_view text,
                                            const engine::DateTime& fireTime) {
  engine::Notification notification;
  notification.channel = kChannelId;
  notification.title = title;
  notification.body = text;
  notification.smallIcon = kSmallIcon;
  notification.largeIcon = kLargeIcon;
  notification.fireTime = fireTime;
  notification.repeatSeconds = kRepeatSeconds;
  Service().Schedule(notification);
}

void AndroidNotifications::CancelAllNotifications() {
  Service().CancelAll();
}

engine::DateTime AndroidNotifications::Now() {
  return Service().Now();
}

}  // namespace game
