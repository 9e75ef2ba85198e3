#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/InputScript.h"

namespace game {
namespace {

TEST(InputScripts, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait\n", "line 1: wait takes a number of seconds"},
      {"# fine\n\npress 0 1\n", "line 3: press takes 3 words"},
      {"tap 10 ten\n", "line 1: \"ten\" is not a number"},
      {"jump\n", "line 1: unknown command jump"},
      {"key Space sideways\n", "line 1: key takes a key and a state"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  auto script =
      InputScript::Parse("wait 1\ntap 1 2\nwait 0.5\nkey R down\nat 0.25\nflag Shoot on\n", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->Commands().size(), 3u);
  EXPECT_DOUBLE_EQ(script->Commands()[0].at, 1.0);
  EXPECT_DOUBLE_EQ(script->Commands()[1].at, 1.5);
  EXPECT_DOUBLE_EQ(script->Commands()[2].at, 0.25);
}

TEST(InputScripts, ANamedButtonIsPressedThroughTheControls) {
  engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  auto& canvasObject = world.CreateObject("Canvas");
  canvasObject.AddComponent<engine::RectTransform>();
  canvasObject.AddComponent<engine::Canvas>();
  auto& buttonObject = canvasObject.CreateChild("PlayBtn");
  auto& rect = buttonObject.AddComponent<engine::RectTransform>();
  rect.SetSizeDelta({300, 120});
  rect.SetAnchoredPosition({0, -400});
  buttonObject.AddComponent<engine::Image>();
  auto& button = buttonObject.AddComponent<engine::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  bool shooting = false;
  InputScript::RegisterFlag("Shoot", [&](bool on) { shooting = on; });

  std::string error;
  auto script =
      InputScript::Parse("at 0.5\nbutton PlayBtn\nflag Shoot on\nat 1\nkey Space down\n", error);
  ASSERT_TRUE(script) << error;
  script->Attach(world);
  world.RunFor(0.45);
  EXPECT_EQ(clicks, 0);
  world.RunFor(0.2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(shooting);
  world.RunFor(0.4);
  EXPECT_TRUE(world.Service<engine::Input>().GetKey("Space"));
  InputScript::UnregisterFlag("Shoot");
}

}  // namespace
}  // namespace game
