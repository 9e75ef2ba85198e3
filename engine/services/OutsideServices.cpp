/*
 * Creates a default for each outside service on first request, unless one was handed over before.
 * The getters return references into the owned objects, so a later Use call destroys what earlier
 * references point to.
 */
#include "engine/services/OutsideServices.h"

#include "engine/services/LocalAnalytics.h"

namespace engine {

OutsideServices::OutsideServices(World& world) : world_(&world) {}

OutsideServices::~OutsideServices() = default;

Analytics& OutsideServices::GetAnalytics() {
  if (!analytics_) analytics_ = std::make_unique<LocalAnalytics>();
  return *analytics_;
}

void OutsideServices::UseAnalytics(std::unique_ptr<Analytics> analytics) {
  // Passing null makes the next GetAnalytics create the local one again.
  analytics_ = std::move(analytics);
}

Haptics& OutsideServices::GetHaptics() {
  // The clock reads the world's time at each tap, not once at creation.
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

}  // namespace engine
