#pragma once
// The world's door to the services outside the game, each behind its own
// small interface: analytics (Analytics.h), haptics (Haptics.h) and rewarded
// adverts (Adverts.h) and local notifications (Notifications.h). Until a
// program or test hands over another implementation, analytics is the local
// one writing to the player's data folder with its dependencies available,
// haptics the recording one, adverts the local one that never has an advert
// ready, and notifications the local one kept in the data folder on the
// world's calendar clock, logged when they come due. Notifications are
// looked at once a second of real time, in the input phase.

#include <memory>

#include "engine/core/World.h"
#include "engine/services/Adverts.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Notifications.h"

namespace engine {

class OutsideServices final : public WorldService {
 public:
  explicit OutsideServices(World& world);
  ~OutsideServices() override;

  Analytics& GetAnalytics();
  void UseAnalytics(std::unique_ptr<Analytics> analytics);
  Haptics& GetHaptics();
  void UseHaptics(std::unique_ptr<Haptics> haptics);
  Adverts& GetAdverts();
  void UseAdverts(std::unique_ptr<Adverts> adverts);
  Notifications& GetNotifications();
  void UseNotifications(std::unique_ptr<Notifications> notifications);

 private:
  World* world_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<Haptics> haptics_;
  std::unique_ptr<Adverts> adverts_;
  void WatchNotifications();
  std::unique_ptr<Notifications> notifications_;
  int notificationsHook_ = 0;
  double nextNotificationCheck_ = 0.0;
};

}  // namespace engine
