/*
 * Turns a text of timed touch, key and flag commands into a checked list, then replays that list
 * from a hook in a world's input phase. Load vets the file and hands its text to Parse, which
 * refuses the whole script at the first bad line, so the replay needs no checks on numbers. Attach
 * copies the list into a State that the hook reaches through a weak pointer, so the script object
 * has to outlive the run it drives. Flag setters are kept apart, in a service of the world, and
 * are looked up by name only when a flag command runs.
 */
#include "game/InputScript.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/data/SaveFileStore.h"

namespace game {
namespace {

struct ControlFlags final : engine::WorldService {
  explicit ControlFlags(engine::World&) {}
  std::map<std::string, InputScript::FlagSetter> setters;
};

std::map<std::string, InputScript::FlagSetter>& Flags(engine::World& world) {
  return world.Service<ControlFlags>().setters;
}

// What a word of a command must be.
enum class Word : std::uint8_t { TouchId, Pixels, Seconds, Name, KeyState, FlagState };

struct Shape {
  std::string_view verb;
  // Words past `count` are zero, which reads as Word::TouchId, so loops must stop at `count`.
  std::array<Word, 5> words;
  std::size_t count;
};
// A verb added here also needs a branch in Attach's hook and, if it puts a touch down, a place in
// Parse's touch count. Five words is the limit, as ScriptCommand::numbers holds five. "wait" and
// "at" are missing because they only move the clock and never become commands.
constexpr Shape kShapes[] = {
    {"press", {Word::TouchId, Word::Pixels, Word::Pixels}, 3},
    {"move", {Word::TouchId, Word::Pixels, Word::Pixels}, 3},
    {"release", {Word::TouchId, Word::Pixels, Word::Pixels}, 3},
    {"tap", {Word::Pixels, Word::Pixels}, 2},
    {"drag", {Word::Pixels, Word::Pixels, Word::Pixels, Word::Pixels, Word::Seconds}, 5},
    {"button", {Word::Name}, 1},
    {"key", {Word::Name, Word::KeyState}, 2},
    {"flag", {Word::Name, Word::FlagState}, 2},
};

const Shape* FindShape(std::string_view verb) {
  for (const auto& s : kShapes)
    if (s.verb == verb) return &s;
  return nullptr;
}

bool IsNumeric(Word kind) {
  return kind == Word::TouchId || kind == Word::Pixels || kind == Word::Seconds;
}

// The number a whole word spells, or nothing. A number beyond a double's
// range, however near zero or far from it, reads as infinity, which every
// range below refuses.
std::optional<double> ReadNumber(std::string_view word) {
  double value = 0.0;
  const char* end = word.data() + word.size();
  const auto [ptr, ec] = std::from_chars(word.data(), end, value);
  // Tested before the range error, because a number out of range still leaves `ptr` past all its
  // characters: "1e999" goes on to become infinity, while "12px" stops at the p and is refused.
  if (ptr != end) return std::nullopt;
  if (ec == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
  if (ec != std::errc()) return std::nullopt;
  return value;
}

// What a number of this kind must be; empty when `value` is one. NaN fails
// every comparison and so every range.
std::string RangeRefusal(Word kind, double value) {
  // Only kinds that pass IsNumeric belong here; a name or a state would fall to the default and be
  // judged as seconds.
  switch (kind) {
    case Word::TouchId:
      if (value >= 0.0 && value <= std::numeric_limits<int>::max() && value == std::floor(value))
        return {};
      return fmt::format("a touch id is a whole number from 0 to {}",
                         std::numeric_limits<int>::max());
    case Word::Pixels:
      if (std::fabs(value) <= InputScript::kMaxPixels) return {};
      return fmt::format("a position is from -{0} to {0} pixels", InputScript::kMaxPixels);
    default:  // seconds
      if (value >= 0.0 && value <= InputScript::kMaxSeconds) return {};
      return fmt::format("a time is from 0 to {} seconds", InputScript::kMaxSeconds);
  }
}

// Touch ids the script holds down, to refuse more than the input model tracks.
class HeldTouches {
 public:
  // False when `id` would be one touch too many.
  bool Press(int id) {
    // Looked up before the limit is tested, so pressing a held id again takes no second slot and
    // passes even when all slots are taken.
    if (std::find(held_.begin(), held_.end(), id) != held_.end()) return true;
    if (static_cast<int>(held_.size()) >= engine::Input::kMaxTouches) return false;
    held_.push_back(id);
    return true;
  }
  void Release(int id) { std::erase(held_, id); }
  // A tap, drag or button press holds touch 0 for a moment.
  bool RoomForTouchZero() const {
    // If touch 0 is already down, the command uses its slot; otherwise one slot must be free.
    return std::find(held_.begin(), held_.end(), 0) != held_.end() ||
           static_cast<int>(held_.size()) < engine::Input::kMaxTouches;
  }

 private:
  std::vector<int> held_;
};

// The first active match in scene order, then root order, wins; null when there is none. A root is
// tried before its descendants.
engine::GameObject* FindAnywhere(engine::World& world, std::string_view name) {
  for (int s = 0; s < world.SceneCount(); ++s) {
    engine::Scene& scene = world.GetSceneAt(s);
    for (int r = 0; r < scene.RootCount(); ++r) {
      engine::GameObject* root = scene.GetRoot(r);
      if (root->GetName() == name && root->activeInHierarchy()) return root;
      if (engine::GameObject* found = root->FindDescendant(name);
          found && found->activeInHierarchy())
        return found;
    }
  }
  return nullptr;
}

}  // namespace

struct InputScript::State {
  std::vector<ScriptCommand> commands;
  // Index of the first command not yet run. It only grows, so no command runs twice.
  size_t next = 0;
  // Negative until the hook's first call sets it.
  double start = -1.0;
  // A drag in progress: touch 0 from `from` to `to` between two times.
  struct Drag {
    glm::vec2 from, to;
    double begin, end;
  };
  std::optional<Drag> drag;
  // Where touch 0 comes up on the next call of the hook; set by a tap, a button press or a
  // finished drag.
  std::optional<glm::vec2> releaseNextFrame;
  int hook = 0;
};

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  std::istringstream in{std::string(text)};
  std::string line;
  double time = 0.0;
  int number = 0;
  HeldTouches held;
  // Captures `number` by reference, so the message names the line being read at the time of the
  // refusal.
  const auto refuse = [&](std::string reason) {
    error = fmt::format("line {}: {}", number, reason);
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so N in "line N" matches what a text editor shows.
    ++number;
    // A # cuts the line wherever it stands, so no name can contain one.
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb)) continue;
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);
    if (verb == "wait" || verb == "at") {
      const std::string takes =
          fmt::format("{} takes a number of seconds from 0 to {}", verb, kMaxSeconds);
      if (rest.size() != 1) return refuse(takes);
      const std::optional<double> t = ReadNumber(rest[0]);
      if (!t || !RangeRefusal(Word::Seconds, *t).empty())
        return refuse(fmt::format("{}, not \"{}\"", takes, rest[0]));
      // "wait 2.5" then "wait 1" gives 3.5, and "at 10" after them gives 10 whatever came before.
      time = verb == "wait" ? time + *t : *t;
      continue;
    }
    const Shape* shape = FindShape(verb);
    if (!shape) return refuse(fmt::format("unknown command {}", verb));
    // Must precede the loop below, which indexes `rest` up to the shape's count.
    if (rest.size() != shape->count)
      return refuse(fmt::format("{} takes {} words", verb, shape->count));
    ScriptCommand command{time, verb, {}, {}, number};
    for (std::size_t i = 0; i < shape->count; ++i) {
      const Word kind = shape->words[i];
      const std::string& word = rest[i];
      if (kind == Word::KeyState && word != "down" && word != "up")
        return refuse(fmt::format("key takes a key name and down or up, not \"{}\"", word));
      if (kind == Word::FlagState && word != "on" && word != "off")
        return refuse(fmt::format("flag takes a flag name and on or off, not \"{}\"", word));
      if (!IsNumeric(kind)) continue;
      const std::optional<double> value = ReadNumber(word);
      if (!value) return refuse(fmt::format("\"{}\" is not a number", word));
      if (std::string why = RangeRefusal(kind, *value); !why.empty())
        return refuse(fmt::format("\"{}\" is out of range: {}", word, why));
      command.numbers[i] = *value;
    }
    // Touches are counted in the order of the text, which is also the order of replay. The casts
    // to int are sound because the range check has already passed.
    bool fits = true;
    if (verb == "press")
      fits = held.Press(static_cast<int>(command.numbers[0]));
    else if (verb == "release")
      held.Release(static_cast<int>(command.numbers[0]));
    else if (verb == "tap" || verb == "drag" || verb == "button")
      fits = held.RoomForTouchZero();
    if (!fits)
      return refuse(
          fmt::format("more than {} touches would be down at once", engine::Input::kMaxTouches));
    command.words = std::move(rest);
    script.commands_.push_back(std::move(command));
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  // Checked before the file is opened: opening a pipe waits for a writer.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  std::string reason;
  // The first reason found wins. A failing file_size returns a huge value and sets `ec`, so the
  // test of `ec` after it keeps that from being reported as a file too large.
  if (ec)
    reason = ec.message();
  else if (std::filesystem::is_directory(status))
    reason = "it is a folder";
  else if (!std::filesystem::is_regular_file(status))
    reason = "it is not a regular file";
  else if (std::filesystem::file_size(path, ec) > kMaxFileBytes && !ec)
    reason = fmt::format("it is larger than {} MiB", kMaxFileBytes >> 20);
  // The reader opens without waiting and checks again what it opened, in
  // case the file was swapped since.
  std::optional<std::string> text;
  // Reads only when nothing was refused above; past the next check, `text` surely holds a value.
  if (reason.empty() && !(text = SaveFileStore::ReadText(path))) reason = "it cannot be read";
  if (!reason.empty()) {
    error = fmt::format("cannot read {}: {}", path, reason);
    return std::nullopt;
  }
  return Parse(*text, error);
}

void InputScript::RegisterFlag(engine::World& world, const std::string& name, FlagSetter setter) {
  // A name registered twice keeps the later setter. Whatever the setter captures must live until
  // UnregisterFlag, as a script may call it on any frame.
  Flags(world)[name] = std::move(setter);
}
void InputScript::UnregisterFlag(engine::World& world, const std::string& name) {
  Flags(world).erase(name);
}

void InputScript::Attach(engine::World& world) {
  // A fresh State restarts the script. The hook of an earlier Attach then finds its weak pointer
  // expired and does nothing, unless a copy of this script still holds the old State.
  state_ = std::make_shared<State>();
  state_->commands = commands_;
  engine::World* w = &world;
  std::weak_ptr<State> weak = state_;
  // The input service reads its reports before this hook runs, so what a
  // command reports takes effect in the next frame, every time.
  world.Service<engine::Input>();
  state_->hook = world.AddHook(engine::FramePhase::Input, [w, weak] {
    auto state = weak.lock();
    if (!state) return;
    engine::Input& input = w->Service<engine::Input>();
    const double now = w->GetTime().unscaledTime;
    // The clock starts at the beginning of the first frame: with the time at 5.000 and a frame of
    // 0.016 s, `start` is 4.984 and `t` is 0.016.
    if (state->start < 0) state->start = now - w->GetTime().unscaledDeltaTime;
    const double t = now - state->start;
    // Comes before the drag and the commands, so a touch set down on this frame stays down until
    // the next, and an old tap ends before a new press of touch 0.
    if (state->releaseNextFrame) {
      input.Release(0, *state->releaseNextFrame);
      state->releaseNextFrame.reset();
    }
    if (state->drag) {
      const auto& d = *state->drag;
      // Share of the drag done, capped at 1; a drag of no length in time counts as done, which
      // avoids dividing by zero. From x 100 to 700 over 0.5 s, 0.25 s in, k is 0.5 and x is 400.
      const double k = d.end > d.begin ? std::min(1.0, (t - d.begin) / (d.end - d.begin)) : 1.0;
      const glm::vec2 at = d.from + (d.to - d.from) * static_cast<float>(k);
      input.Move(0, at);
      if (k >= 1.0) {
        state->releaseNextFrame = at;
        state->drag.reset();
      }
    }
    // The microsecond of slack keeps rounding from pushing a command to the next frame. Commands
    // run in the order of the text, not sorted by time: one placed after a later "at" waits for
    // it, then runs in the same frame.
    while (state->next < state->commands.size() && state->commands[state->next].at <= t + 1e-6) {
      // Steps on before the command runs, so the `continue` for a missing button cannot repeat it
      // forever.
      const ScriptCommand& c = state->commands[state->next++];
      // Every number was range-checked when the script was read.
      const auto num = [&](size_t i) { return static_cast<float>(c.numbers[i]); };
      const auto id = [&] { return static_cast<int>(c.numbers[0]); };
      if (engine::Trace& trace = w->GetTrace(); trace.Enabled()) {
        nlohmann::ordered_json words = c.words;
        trace.Emit("input", {{"command", c.verb}, {"words", words}});
      }
      if (c.verb == "press") {
        input.Press(id(), {num(1), num(2)});
      } else if (c.verb == "move") {
        input.Move(id(), {num(1), num(2)});
      } else if (c.verb == "release") {
        input.Release(id(), {num(1), num(2)});
      } else if (c.verb == "tap") {
        input.Press(0, {num(0), num(1)});
        state->releaseNextFrame = glm::vec2(num(0), num(1));
      } else if (c.verb == "drag") {
        input.Press(0, {num(0), num(1)});
        // Timed from the frame that starts it, not from the command's own time, so a late frame
        // does not shorten the drag.
        state->drag = State::Drag{{num(0), num(1)}, {num(2), num(3)}, t, t + num(4)};
      } else if (c.verb == "button") {
        // Searched for at replay, so the object need not exist when the script is attached, but it
        // must be active on this frame.
        engine::GameObject* target = FindAnywhere(*w, c.words[0]);
        const auto* rect = target ? target->GetComponent<engine::RectTransform>() : nullptr;
        if (!rect) {
          engine::Log::Warning("Script line {}: no button {} on screen", c.line, c.words[0]);
          continue;
        }
        const glm::vec2 centre = engine::GetScreenRect(*rect).center();
        input.Press(0, centre);
        state->releaseNextFrame = centre;
      } else if (c.verb == "key") {
        if (c.words[1] == "down")
          input.PressKey(c.words[0]);
        else
          input.ReleaseKey(c.words[0]);
      } else if (c.verb == "flag") {
        auto& flags = Flags(*w);
        auto it = flags.find(c.words[0]);
        if (it == flags.end())
          engine::Log::Warning("Script line {}: no control flag {}", c.line, c.words[0]);
        else
          it->second(c.words[1] == "on");
      }
    }
  });
}

}  // namespace game
