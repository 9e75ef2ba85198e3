// The game's first map as the renderer draws it, seen from behind the
// player's first cover: sand underfoot, the sandbags ahead, sky above.
// MF_SHOT_DIR, when set, keeps the picture there as map_1.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/Window.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "game/GameComponents.h"

namespace game {
namespace {

float Brightness(glm::u8vec4 p) {
  return (static_cast<float>(p.x) + static_cast<float>(p.y) + static_cast<float>(p.z)) / 3.0f;
}

TEST(GameMap, TheBeachIsDrawnFromBehindTheFirstCover) {
  engine::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.sound = false;
  std::string error;
  auto window = engine::Window::Open(options, error);
  if (!window) GTEST_SKIP() << error;

  engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  const engine::World::Scope current(world);
  PrepareWorld(world);
  ASSERT_NE(world.Service<engine::Templates>().Instantiate("Map/Map_1"), nullptr);
  engine::GameObject& eye = world.CreateObject("Main Camera");
  eye.SetTag("MainCamera");
  eye.GetTransform().SetPosition({0.8f, 1.9f, -1.8f});
  eye.GetTransform().LookAt({0.0f, 0.9f, 12.0f});
  eye.AddComponent<engine::Camera>().fieldOfView = 55.0f;

  window->Attach(world);
  for (int i = 0; i < 3; ++i) {
    window->PumpEvents();
    world.Frame();
  }
  engine::PixelImage image;
  ASSERT_TRUE(window->Capture(image));
  if (const char* dir = std::getenv("MF_SHOT_DIR")) {
    std::string saveError;
    EXPECT_TRUE(window->SaveScreenshot(std::filesystem::path(dir) / "map_1.png", saveError))
        << saveError;
  }
  window->Detach();

  const auto at = [&](const glm::vec3& p) {
    const glm::vec3 v = engine::Camera::Main(world)->WorldToViewportPoint(p);
    return image.Pixel(static_cast<int>(v.x * static_cast<float>(image.width)),
                       static_cast<int>(v.y * static_cast<float>(image.height)));
  };
  // Sand beyond the sandbags: warm and light.
  const glm::u8vec4 sand = at({-2.5f, 0.0f, 9.5f});
  EXPECT_GT(sand.x, sand.z + 20) << int(sand.x) << "," << int(sand.y) << "," << int(sand.z);
  // The sandbags in front are darker than the sand around them.
  const glm::u8vec4 bags = at({0.0f, 0.5f, 1.6f});
  EXPECT_LT(Brightness(bags) + 20.0f, Brightness(sand))
      << int(bags.x) << "," << int(bags.y) << "," << int(bags.z);
  // The sky above the bluffs is blue-grey.
  const glm::u8vec4 sky = image.Pixel(image.width / 2, image.height - 4);
  EXPECT_GE(sky.z, sky.x) << int(sky.x) << "," << int(sky.y) << "," << int(sky.z);
  EXPECT_GT(window->renderer().Stats().shapes, 40);
}

}  // namespace
}  // namespace game
