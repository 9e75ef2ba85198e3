#pragma once
// The start-up scene: the objects that live for the whole process. The
// message bus and the save's owner come first; the scene controller, the day
// timer, analytics and adverts join them as they are built.

#include <string_view>

namespace engine {
class World;
}

namespace game {

// The start-up scene's file is Scenes/Startup.
inline constexpr std::string_view kStartupScene = "Startup";

void BuildStartupScene(engine::World& world);

}  // namespace game
