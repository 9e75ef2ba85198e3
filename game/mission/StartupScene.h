#pragma once
// The start-up scene: the objects that live for the whole process. The
// message bus and the save's owner come first; the scene controller, the day
// timer, analytics and adverts join them as they are built.

namespace engine {
class World;
}

namespace game {

void BuildStartupScene(engine::World& world);

}  // namespace game
