#pragma once
// The fight's rewarded adverts (the heal and grenade buttons with an empty
// stock) go to the world's advertising service.

namespace engine {
class World;
}

namespace game {

// Plugs the outlet into FightLinks::adverts.
void ConnectRewardedAdverts(engine::World& world);

}  // namespace game
