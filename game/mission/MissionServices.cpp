/*
 * Puts two adapters into a world's mission links, so that mission code can log events and play
 * sounds through interfaces alone. Neither adapter keeps a pointer to a controller: each call asks
 * for the current instance, and does nothing when there is none. ConnectMissionServices has to run
 * for a world before its mission's events and sounds can get through.
 */
#include "game/mission/MissionServices.h"

#include <memory>

#include "engine/core/World.h"
#include "game/mission/MissionInterfaces.h"
#include "game/services/AnalyticsServiceController.h"
#include "game/ui/AudioController.h"

namespace game {
namespace {

class AnalyticsOutlet final : public IAnalyticsSink {
 public:
  using IAnalyticsSink::LogEvent;
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) override {
    AnalyticsServiceController* analytics = AnalyticsServiceController::Instance();
    if (!analytics) return;
    // The service takes one parameter at most; the mission's events have no
    // more than that.
    if (parameters.empty())
      analytics->LogEvent(name);
    else
      analytics->LogEvent(name, parameters[0].name, parameters[0].value);
  }
};

class AudioOutlet final : public IAudioPlayer {
 public:
  void PlayMusic(std::string_view name) override {
    if (AudioController* audio = AudioController::Instance()) audio->PlayMusic(name);
  }
  void PlaySfx(std::string_view name, float volume) override {
    if (AudioController* audio = AudioController::Instance()) audio->PlaySfx(name, volume);
  }
};

}  // namespace

void ConnectMissionServices(engine::World& world) {
  MissionLinks& links = MissionLinks::Of(world);
  links.analytics.Set(std::make_shared<AnalyticsOutlet>());
  // Shared ownership goes to the links; nothing here keeps the adapters alive.
  links.audio.Set(std::make_shared<AudioOutlet>());
}

}  // namespace game
