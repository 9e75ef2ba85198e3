#pragma once
// Connects a mission's outlets for analytics and sound to the game's own
// controllers, looked up at each call (each scene brings its own copies).

namespace engine {
class World;
}

namespace game {

void ConnectMissionServices(engine::World& world);

}  // namespace game
