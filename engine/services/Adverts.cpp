/*
 * Logs the placement of a rewarded request and lets both callbacks go without calling them.
 */
#include "engine/services/Adverts.h"

#include "engine/core/Log.h"

namespace engine {

void LocalAdverts::ShowRewarded(std::string_view placement, std::function<void()> /*onReward*/,
                                std::function<void()> /*onFail*/) {
  Log::Info("Rewarded advert not ready: {}", placement);
}

}  // namespace engine
