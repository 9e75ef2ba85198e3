#pragma once
// The world's door to the services outside the game, each behind its own
// small interface: analytics (Analytics.h) and haptics (Haptics.h). Until a
// program or test hands over another implementation, analytics is the local
// one writing to the player's data folder with its dependencies available,
// and haptics the recording one.

#include <memory>

#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Haptics.h"

namespace engine {

class OutsideServices final : public WorldService {
 public:
  explicit OutsideServices(World& world);
  ~OutsideServices() override;

  Analytics& GetAnalytics();
  void UseAnalytics(std::unique_ptr<Analytics> analytics);
  Haptics& GetHaptics();
  void UseHaptics(std::unique_ptr<Haptics> haptics);

 private:
  World* world_;
  std::unique_ptr<Analytics> analytics_;
  std::unique_ptr<Haptics> haptics_;
};

}  // namespace engine
