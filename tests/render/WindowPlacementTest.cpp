/*
 * Opens a hidden window, attaches it to a world and checks through the shared WindowState that
 * requested placements are applied as frames are pumped, and that detaching clears the window's
 * presence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/Window.h"
#include "engine/core/WindowState.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A hidden window of its own, moved and sized as the game asks. Without a
// display the tests are skipped.
class RenderWindowPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions options;
    options.hidden = true;
    options.vsync = false;
    options.sound = false;
    std::string error;
    window = Window::Open(options, error);
    // A skip in SetUp also keeps the test body from running, so tests may use the window without a
    // null check.
    if (!window) GTEST_SKIP() << error;
    window->Attach(world);
  }
  void Pump(int frames = 3) {
    for (int i = 0; i < frames; ++i) {
      window->PumpEvents();
      world.Frame();
    }
  }

  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  // Declared after the world, so it is destroyed first, while the world it was attached to still
  // exists.
  std::unique_ptr<Window> window;
};

TEST_F(RenderWindowPlacement, TheGamesPlaceAndSizeAreTakenAndAPlaceOffTheDisplaysIsCentred) {
  WindowState& state = world.Service<WindowState>();
  EXPECT_TRUE(state.HasWindow());
  EXPECT_EQ(state.Placement().width, 540);
  EXPECT_EQ(state.Placement().height, 960);

  state.RequestPlacement({40, 50, 300, 400});
  Pump();
  EXPECT_EQ(state.Placement(), (WindowPlacement{40, 50, 300, 400}));
  // Asks the window itself, so a state that merely echoed the request would not pass.
  EXPECT_EQ(window->drawableWidth(), 300);

  state.RequestPlacement({9000, 9000, 320, 420});
  Pump();
  const WindowPlacement centred = state.Placement();
  EXPECT_EQ(centred.width, 320);
  EXPECT_EQ(centred.height, 420);
  EXPECT_LT(centred.x, 9000 - 320) << "centred on the display instead";
  EXPECT_LT(centred.y, 9000 - 420);

  window->Detach();
  EXPECT_FALSE(state.HasWindow());
}

}  // namespace
}  // namespace engine
