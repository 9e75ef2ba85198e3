#pragma once
// Puts the bot at a world's controls: every frame, in the input phase, it
// reads the screen, lets the bot decide and plays its finger on the input
// model exactly as a touch screen reports one (touch 0, which also turns the
// view). Each change of the bot's mind goes to the trace as a "bot" line:
// the action and the screen point it aims at (null when none).

#include <iosfwd>
#include <memory>

namespace engine {
class World;
}

namespace game::bot {

class Autoplay {
 public:
  Autoplay();
  Autoplay(const Autoplay&) = delete;
  Autoplay& operator=(const Autoplay&) = delete;
  ~Autoplay();

  void Attach(engine::World& world);
  void Detach();
  // From the next Attach on, every touch goes to `out` as the lines of an
  // input script ("at" with the run's time, then "press", "move" or
  // "release") that plays the same touches again without the bot.
  void RecordTo(std::ostream* out) { record_ = out; }

 private:
  struct State;
  engine::World* world_ = nullptr;
  std::unique_ptr<State> state_;
  int hook_ = -1;
  std::ostream* record_ = nullptr;
};

}  // namespace game::bot
