#pragma once
// Timed inputs for headless runs, read from a text file, one command a line:
//
//   # a comment; blank lines are ignored
//   wait 2.5                 the next commands happen 2.5 s (real time) later
//   at 10                    the next commands happen 10 s after the start
//   press 0 540 300          touch 0 goes down at (540, 300) screen pixels
//   move 0 600 320           touch 0 moves
//   release 0 600 320        touch 0 comes up
//   tap 540 960              press and release touch 0 there, one frame apart
//   drag 100 900 700 900 0.5 touch 0 goes down, moves there over 0.5 s, comes up
//   button PlayBtn           taps the middle of the on-screen object named PlayBtn
//   key Space down|up        a keyboard key
//   flag Shoot on|off        sets a flag of the fight's controls (when the
//                            fight registers one by that name)
//
// Screen positions are pixels from the bottom-left corner. Times are real
// seconds since the run began, so slow motion does not move the inputs.
//
// Every number is checked when the script is read, so that a script that
// loads always runs: touch ids are whole numbers from 0 to 2147483647,
// positions lie within kMaxPixels of the origin, and waits, times and drag
// durations are finite seconds from 0 to kMaxSeconds. No more touches may be
// down at once than the input model tracks (engine::Input::kMaxTouches).

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class World;
}

namespace game {

struct ScriptCommand {
  double at = 0.0;  // real seconds since the start
  std::string verb;
  std::vector<std::string> words;  // as written, for the trace
  // The numeric words, checked and read once, in the order they were written.
  std::array<double, 5> numbers{};
  int line = 0;
};

class InputScript {
 public:
  // A day: far beyond any run, small enough that every time stays exact.
  static constexpr double kMaxSeconds = 86400.0;
  // Far off any screen, yet every whole pixel up to it is exact as a float.
  static constexpr double kMaxPixels = 100000.0;
  // Scripts are written by hand or by tools; anything larger is a mistake.
  static constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

  // Parses the text; nothing (with `error` set to "line N: ...") when a
  // line cannot be read.
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  // Reads and parses a regular file. A folder, a pipe or a device is refused
  // (with `error` set to "cannot read PATH: ..."), and a run never waits on one.
  static std::optional<InputScript> Load(const std::string& path, std::string& error);

  // Drives the world's input from now on; commands run in the input phase
  // of the first frame whose real time has reached them.
  void Attach(engine::World& world);

  const std::vector<ScriptCommand>& Commands() const { return commands_; }

  // Flags of the fight's controls that scripts may set, by name; each world
  // has its own.
  using FlagSetter = std::function<void(bool)>;
  static void RegisterFlag(engine::World& world, const std::string& name, FlagSetter setter);
  static void UnregisterFlag(engine::World& world, const std::string& name);

 private:
  struct State;
  std::vector<ScriptCommand> commands_;
  std::shared_ptr<State> state_;
};

}  // namespace game
