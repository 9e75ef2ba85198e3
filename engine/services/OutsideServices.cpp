/*
 * Builds each service on first request unless one was handed over, and owns whichever is in use.
 * Handing over another destroys the previous one, so references obtained earlier dangle; handing
 * over null makes the next request build the local one. Notifications also need one frame hook to
 * drive them.
 */
#include "engine/services/OutsideServices.h"

#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalNotifications.h"

namespace engine {

OutsideServices::OutsideServices(World& world) : world_(&world) {}

OutsideServices::~OutsideServices() {
  // The hook captures `this`, so it must go before the members do; 0 means none was added.
  if (notificationsHook_) world_->RemoveHook(notificationsHook_);
}

Analytics& OutsideServices::GetAnalytics() {
  if (!analytics_) analytics_ = std::make_unique<LocalAnalytics>();
  return *analytics_;
}

void OutsideServices::UseAnalytics(std::unique_ptr<Analytics> analytics) {
  analytics_ = std::move(analytics);
}

Haptics& OutsideServices::GetHaptics() {
  if (!haptics_)
    haptics_ = std::make_unique<RecordingHaptics>(
        [world = world_] { return world->GetTime().unscaledTime; });
  return *haptics_;
}

void OutsideServices::UseHaptics(std::unique_ptr<Haptics> haptics) {
  haptics_ = std::move(haptics);
}

Adverts& OutsideServices::GetAdverts() {
  if (!adverts_) adverts_ = std::make_unique<LocalAdverts>();
  return *adverts_;
}

void OutsideServices::UseAdverts(std::unique_ptr<Adverts> adverts) {
  adverts_ = std::move(adverts);
}

Notifications& OutsideServices::GetNotifications() {
  if (!notifications_) {
    LocalNotificationsSettings settings;
    settings.file = world_->PersistentDataPath() / LocalNotifications::kFileName;
    settings.clock = [world = world_] { return world->GetWallClock().Now(); };
    notifications_ = std::make_unique<LocalNotifications>(std::move(settings));
    WatchNotifications();
  }
  return *notifications_;
}

void OutsideServices::UseNotifications(std::unique_ptr<Notifications> notifications) {
  notifications_ = std::move(notifications);
  WatchNotifications();
}

void OutsideServices::WatchNotifications() {
  if (notificationsHook_) return;
  // The hook reads `notifications_` on each run, so a replacement needs no new hook.
  notificationsHook_ = world_->AddHook(FramePhase::Input, [this] {
    const double now = world_->GetTime().unscaledTime;
    if (!notifications_ || now < nextNotificationCheck_) return;
    // Counted from this check, not the last due time: after a long frame there is one check, not a
    // burst.
    nextNotificationCheck_ = now + 1.0;
    notifications_->Update();
  });
}

}  // namespace engine
