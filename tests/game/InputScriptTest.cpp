/*
 * Checks input scripts from their text to their effect: parsing and its error messages, reading
 * from a path, and commands reaching touches, keys, a canvas button and a registered flag. Parse
 * gives a script whose commands carry absolute times, or a false result with the reason in the
 * error string, and Load does the same for a path. Attach ties the script to a world, whose frames
 * then run the commands as their times come. Bad words, values out of range and too many touches
 * are refused in parsing, before there is a script to attach.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/InputScript.h"
#include "support/TempFolder.h"

namespace game {
namespace {

TEST(InputScripts, BadLinesAreRefusedWithTheirNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"wait\n", "line 1: wait takes a number of seconds from 0 to 86400"},
      {"# fine\n\npress 0 1\n", "line 3: press takes 3 words"},
      {"tap 10 ten\n", "line 1: \"ten\" is not a number"},
      {"tap 10 0x10\n", "line 1: \"0x10\" is not a number"},
      {"jump\n", "line 1: unknown command jump"},
      {"key Space sideways\n", "line 1: key takes a key name and down or up, not \"sideways\""},
      // The other command's states are no states of these.
      {"key Space on\n", "line 1: key takes a key name and down or up, not \"on\""},
      {"flag Shoot down\n", "line 1: flag takes a flag name and on or off, not \"down\""},
      // Times: NaN compares false with everything, so it used to pass a
      // "below zero" check and its commands never ran.
      {"at nan\ntap 1 1\n", "line 1: at takes a number of seconds from 0 to 86400, not \"nan\""},
      {"wait 1\nwait inf\n", "line 2: wait takes a number of seconds from 0 to 86400, not \"inf\""},
      {"wait -0.5\n", "line 1: wait takes a number of seconds from 0 to 86400, not \"-0.5\""},
      {"at 1e400\n", "line 1: at takes a number of seconds from 0 to 86400, not \"1e400\""},
      {"at 86401\n", "line 1: at takes a number of seconds from 0 to 86400, not \"86401\""},
      {"drag 0 0 9 9 nan\n", "line 1: \"nan\" is out of range: a time is from 0 to 86400 seconds"},
      // Touch ids become ints: out of int's range the conversion is undefined.
      {"press 1e30 5 5\n",
       "line 1: \"1e30\" is out of range: a touch id is a whole number from 0 to 2147483647"},
      {"press 2147483648 5 5\n",
       "line 1: \"2147483648\" is out of range: a touch id is a whole number from 0 to 2147483647"},
      {"move -1 5 5\n",
       "line 1: \"-1\" is out of range: a touch id is a whole number from 0 to 2147483647"},
      {"release 1.5 5 5\n",
       "line 1: \"1.5\" is out of range: a touch id is a whole number from 0 to 2147483647"},
      // Positions become floats: beyond float's range the conversion is undefined.
      {"tap 1e39 5\n",
       "line 1: \"1e39\" is out of range: a position is from -100000 to 100000 pixels"},
      {"press 0 5 -inf\n",
       "line 1: \"-inf\" is out of range: a position is from -100000 to 100000 pixels"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::Parse(c.text, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // wait adds to the running time while at sets it, even backwards: 1 + 0.5 puts the key at 1.5,
  // and the flag after it lands at 0.25. Neither makes a command of its own, so six lines give
  // three commands, kept in the order written and not sorted by time.
  auto script =
      InputScript::Parse("wait 1\ntap 1 2\nwait 0.5\nkey R down\nat 0.25\nflag Shoot on\n", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->Commands().size(), 3u);
  EXPECT_DOUBLE_EQ(script->Commands()[0].at, 1.0);
  EXPECT_DOUBLE_EQ(script->Commands()[1].at, 1.5);
  EXPECT_DOUBLE_EQ(script->Commands()[2].at, 0.25);
}

TEST(InputScripts, NumbersAreReadOnceAtTheirLimits) {
  std::string error;
  // The limits themselves are allowed: 86400 seconds, touch 2147483647 and positions of 100000
  // either way.
  auto script = InputScript::Parse(
      "at 86400\npress 2147483647 -100000 100000\ndrag 0 -0 1e-320 2.5 0\n", error);
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->Commands().size(), 2u);
  const ScriptCommand& press = script->Commands()[0];
  EXPECT_DOUBLE_EQ(press.at, 86400.0);
  // The exact comparison needs the number kept as a double; a float would round 2147483647 up to
  // 2147483648.
  EXPECT_EQ(press.numbers[0], 2147483647.0);
  EXPECT_EQ(press.numbers[1], -100000.0);
  EXPECT_EQ(press.numbers[2], 100000.0);
  const ScriptCommand& drag = script->Commands()[1];
  EXPECT_EQ(drag.numbers[3], 2.5);
  EXPECT_GT(drag.numbers[2], 0.0) << "a subnormal is a number like any other";
  // Words and numbers share an index that leaves out the command's name: in "drag 0 -0 1e-320 2.5
  // 0" index 2 is 1e-320 in both.
  EXPECT_EQ(drag.words[2], "1e-320") << "the trace shows the words as written";
}

TEST(InputScripts, ASubnormalPositionRunsAsZero) {
  // Read by one function and run by another, 1e-320 used to pass the first
  // and throw out of the second in the middle of a frame.
  engine::World world(std::make_unique<engine::VirtualClock>(1.0 / 60.0));
  std::string error;
  auto script = InputScript::Parse("tap 1e-320 5\n", error);
  ASSERT_TRUE(script) << error;
  script->Attach(world);
  world.Frames(2);
  // A tap uses touch 0, and it must still be found after two frames. Its x of 1e-320 is far below
  // the smallest float, so the conversion to a position gives exactly 0.
  const engine::Touch* touch = world.Service<engine::Input>().FindTouch(0);
  ASSERT_NE(touch, nullptr);
  EXPECT_EQ(touch->position, glm::vec2(0.0f, 5.0f));
}

TEST(InputScripts, NoMoreTouchesAreDownThanTheInputTracks) {
  // The presses take ids from 1 up to the limit, which fills all places but leaves id 0 free for
  // the taps below.
  std::string text;
  for (int id = 1; id <= engine::Input::kMaxTouches; ++id)
    text += "press " + std::to_string(id) + " 10 10\n";
  std::string error;
  // As many as a screen tracks, then one lifted and another put down.
  EXPECT_TRUE(InputScript::Parse(text + "release 3 0 0\npress 99 1 1\n", error)) << error;
  // Pressing a held touch again moves it.
  EXPECT_TRUE(InputScript::Parse(text + "press 5 20 20\n", error)) << error;

  const std::string tooMany = "line 12: more than " + std::to_string(engine::Input::kMaxTouches) +
                              " touches would be down at once";
  EXPECT_FALSE(InputScript::Parse(text + "press 12 1 1\n", error));
  EXPECT_EQ(error, tooMany);
  // A tap needs touch 0 as well.
  EXPECT_FALSE(InputScript::Parse(text + "tap 1 1\n", error));
  EXPECT_EQ(error, tooMany);
  // Lifting touch 1 frees one place, which the tap then takes with touch 0.
  EXPECT_TRUE(InputScript::Parse(text + "release 1 0 0\ntap 1 1\n", error)) << error;
}

TEST(InputScripts, OnlyARegularFileIsRead) {
  const testing_support::TempFolder folder("mf-script");
  const std::string good = (folder / "good.txt").string();
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before Load reads it.
  std::ofstream(good) << "tap 1 2\n";
  std::string error;
  auto script = InputScript::Load(good, error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->Commands().size(), 1u);

  const std::string fifo = (folder / "fifo").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string missing = (folder / "missing.txt").string();
  struct Case {
    std::string path;
    std::string reason;
  };
  // A folder has a reason of its own, a pipe and a device share one, and a path that does not
  // exist gets the system's text for that error.
  const Case cases[] = {
      {folder.path().string(), "it is a folder"},
      // Opening a pipe for reading waits for a writer: it must never be opened.
      {fifo, "it is not a regular file"},
      {"/dev/null", "it is not a regular file"},
      {missing, "No such file or directory"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(InputScript::Load(c.path, error)) << c.path;
    EXPECT_EQ(error, "cannot read " + c.path + ": " + c.reason);
  }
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
  // Both callbacks write to locals by reference, so the world must not run frames once those
  // locals are gone.
  button.onClick.AddListener([&] { ++clicks; });
  bool shooting = false;
  InputScript::RegisterFlag(world, "Shoot", [&](bool on) { shooting = on; });

  std::string error;
  // The button and the flag share the time 0.5, since at holds until the next at or wait; the key
  // comes at 1.
  auto script =
      InputScript::Parse("at 0.5\nbutton PlayBtn\nflag Shoot on\nat 1\nkey Space down\n", error);
  ASSERT_TRUE(script) << error;
  script->Attach(world);
  // The runs add up to 0.45, 0.65 and 1.05 seconds. The first stops short of 0.5, the second
  // leaves about 0.15 seconds for the button to be pressed and let go, and the third passes the
  // key's time of 1.
  world.RunFor(0.45);
  EXPECT_EQ(clicks, 0);
  world.RunFor(0.2);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(shooting);
  world.RunFor(0.4);
  EXPECT_TRUE(world.Service<engine::Input>().GetKey("Space"));
}

}  // namespace
}  // namespace game
