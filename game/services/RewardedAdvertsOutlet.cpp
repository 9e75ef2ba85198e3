/*
 * Forwards the fight's requests for rewarded adverts to the world's advertising service, handing
 * over both callbacks by move, and plugs that forwarder into the world's fight links.
 */
#include "game/services/RewardedAdvertsOutlet.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/services/OutsideServices.h"
#include "game/mission/FightLinks.h"

namespace game {
namespace {

class RewardedAdvertsOutlet final : public IRewardedAdverts {
 public:
  explicit RewardedAdvertsOutlet(engine::World& world) : world_(&world) {}
  void ShowRewarded(std::string_view placement, std::function<void()> onReward,
                    std::function<void()> onFail) override {
    world_->Service<engine::OutsideServices>().GetAdverts().ShowRewarded(
        placement, std::move(onReward), std::move(onFail));
  }

 private:
  // Borrowed, not owned: the outlet must not be called once the world is gone.
  engine::World* world_;
};

}  // namespace

void ConnectRewardedAdverts(engine::World& world) {
  FightLinks::Of(world).adverts.Set(std::make_shared<RewardedAdvertsOutlet>(world));
}

}  // namespace game
