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
  std::vector<std::string> words;
  int line = 0;
};

class InputScript {
 public:
  // Parses the text; nothing (with `error` set to "line N: ...") when a
  // line cannot be read.
  static std::optional<InputScript> Parse(std::string_view text, std::string& error);
  static std::optional<InputScript> Load(const std::string& path, std::string& error);

  // Drives the world's input from now on; commands run in the input phase
  // of the first frame whose real time has reached them.
  void Attach(engine::World& world);

  const std::vector<ScriptCommand>& Commands() const { return commands_; }

  // Flags of the fight's controls that scripts may set, by name.
  using FlagSetter = std::function<void(bool)>;
  static void RegisterFlag(const std::string& name, FlagSetter setter);
  static void UnregisterFlag(const std::string& name);

 private:
  struct State;
  std::vector<ScriptCommand> commands_;
  std::shared_ptr<State> state_;
};

}  // namespace game
