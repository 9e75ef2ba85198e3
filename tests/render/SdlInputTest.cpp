/*
 * Feeds hand-made SDL events through the bridge into a World and checks what the Input service and
 * a listening component report. The static helpers fill in zeroed events, and Send hands one to
 * the bridge. Touches and keys are read after a world frame, while focus, minimising and quitting
 * are checked straight after the events, with no frame between.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/backend/SdlInput.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "support/Recorder.h"

namespace engine {
namespace {

// A window of 270 x 480 points drawn at 540 x 960 pixels (a HiDPI screen).
class SdlInput_ : public ::testing::Test {
 protected:
  testing_support::Events events;  // outlives the world, whose objects write to it to the end
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  Input& input = world.Service<Input>();
  SdlInputBridge bridge;

  void SetUp() override {
    // Two pixels to a point both ways, so the mouse at (10, 20) points is (20, 960 - 40) = (20,
    // 920) pixels.
    bridge.SetSizes({270, 480}, {540, 960});
    world.CreateObject("Listener")
        .AddComponent<testing_support::Recorder>(&events, "app")
        .recordUpdates = false;
    // One frame runs before the list is emptied, so that whatever the listener records while
    // starting up does not mix with what a test's events cause.
    world.Frame();
    events.clear();
  }
  bool Send(const SDL_Event& e) { return bridge.Handle(e, world); }
  static SDL_Event Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                         Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union: motion and button events keep their position in different members, so
    // the fields must match the type. The button argument plays no part in a motion.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = button;
      e.button.which = which;
    }
    return e;
  }
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    // SDL gives finger positions as fractions of the window from its top left, not in points as
    // for the mouse.
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
};

TEST_F(SdlInput_, TheLeftButtonIsTouchZeroInScreenPixels) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  world.Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 0);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  // Points from the top left become pixels from the bottom left.
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(20, 960 - 40));
  Send(Mouse(SDL_MOUSEMOTION, 30, 20));
  world.Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(input.GetTouch(0).position, glm::vec2(60, 920));
  Send(Mouse(SDL_MOUSEBUTTONUP, 30, 20));
  world.Frame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(SdlInput_, OtherButtonsAndTouchMadeMouseEventsAreLeftOut) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT));
  // SDL also makes mouse events out of touches and marks them with this id. Taking them in would
  // report one finger twice, as itself and as touch zero.
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  world.Frame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlInput_, FingersAreTouchesFromOneUp) {
  // SDL's ids may be large and arbitrary, so fingers get slots in order of arrival: 77 becomes 1
  // and 99 becomes 2, as 0 is the left button. The first lands at 0.5 * 540 = 270 and 960 - 0.25 *
  // 960 = 720.
  Send(Finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
  Send(Finger(SDL_FINGERDOWN, 99, 0.1f, 0.9f));
  world.Frame();
  ASSERT_EQ(input.touchCount(), 2);
  ASSERT_NE(input.FindTouch(1), nullptr);
  EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(270, 720));
  ASSERT_NE(input.FindTouch(2), nullptr);
  Send(Finger(SDL_FINGERUP, 77, 0.5f, 0.25f));
  world.Frame();
  EXPECT_EQ(input.FindTouch(1)->phase, TouchPhase::Ended);
  // The slot is free again for the next finger.
  Send(Finger(SDL_FINGERDOWN, 55, 0.5f, 0.5f));
  world.Frame();
  world.Frame();
  // Finger 55 now holds slot 1. Its height of 960 - 0.5 * 960 = 480 tells it from finger 77, which
  // was at 720.
  EXPECT_NE(input.FindTouch(1), nullptr);
  EXPECT_EQ(input.FindTouch(1)->position, glm::vec2(270, 480));
}

TEST_F(SdlInput_, KeysAreNamedInLowerCaseAndRepeatsAreIgnored) {
  Send(Key(SDL_KEYDOWN, SDLK_SPACE));
  Send(Key(SDL_KEYDOWN, SDLK_r));
  world.Frame();
  EXPECT_TRUE(input.GetKeyDown("space"));
  EXPECT_TRUE(input.GetKeyDown("r"));
  // The key is still held, so the repeat must leave GetKey true without a second GetKeyDown.
  Send(Key(SDL_KEYDOWN, SDLK_SPACE, true));
  world.Frame();
  EXPECT_FALSE(input.GetKeyDown("space"));
  EXPECT_TRUE(input.GetKey("space"));
  Send(Key(SDL_KEYUP, SDLK_SPACE));
  world.Frame();
  EXPECT_TRUE(input.GetKeyUp("space"));
}

TEST_F(SdlInput_, FocusAndMinimisingReachTheComponents) {
  Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));  // told once
  Send(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  Send(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // The whole list is compared, so a second blur or resume, or a changed order, fails the test.
  EXPECT_EQ(events, (testing_support::Events{"app:blur", "app:pause", "app:resume", "app:focus"}));
}

TEST_F(SdlInput_, LosingFocusMidPressCancelsTheTouch) {
  Send(Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
  world.Frame();
  // No button-up was sent: the loss of focus alone ends the press, and the next frame still lists
  // the touch, as Canceled.
  Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  world.Frame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(SdlInput_, ClosingQuitsTheWorld) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Handle answers false for a quit event, and the world has already quit when it returns.
  EXPECT_FALSE(Send(quit));
  EXPECT_TRUE(world.HasQuit());
  EXPECT_EQ(events.back(), "app:destroy");
  EXPECT_NE(std::find(events.begin(), events.end(), "app:quit"), events.end());
}

}  // namespace
}  // namespace engine
