#include "game/InputScript.h"

#include <fmt/format.h>

#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

std::map<std::string, InputScript::FlagSetter>& Flags() {
  static std::map<std::string, InputScript::FlagSetter> flags;
  return flags;
}

bool ParseNumber(const std::string& word, double& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// How many words each verb takes, and which of them are numbers.
struct Shape {
  const char* verb;
  int words;
  int firstNumber;  // words from here on are numbers
  int numbers;
};
constexpr Shape kShapes[] = {
    {"press", 3, 0, 3}, {"move", 3, 0, 3},   {"release", 3, 0, 3}, {"tap", 2, 0, 2},
    {"drag", 5, 0, 5},  {"button", 1, 0, 0}, {"key", 2, 0, 0},     {"flag", 2, 0, 0},
};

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
  size_t next = 0;
  double start = -1.0;
  // A drag in progress: touch 0 from `from` to `to` between two times.
  struct Drag {
    glm::vec2 from, to;
    double begin, end;
  };
  std::optional<Drag> drag;
  std::optional<glm::vec2> releaseNextFrame;
  int hook = 0;
};

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string& error) {
  InputScript script;
  std::istringstream in{std::string(text)};
  std::string line;
  double time = 0.0;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string verb;
    if (!(words >> verb)) continue;
    std::vector<std::string> rest;
    for (std::string w; words >> w;) rest.push_back(w);
    if (verb == "wait" || verb == "at") {
      double t = 0;
      if (rest.size() != 1 || !ParseNumber(rest[0], t) || t < 0) {
        error = fmt::format("line {}: {} takes a number of seconds", number, verb);
        return std::nullopt;
      }
      time = verb == "wait" ? time + t : t;
      continue;
    }
    const Shape* shape = nullptr;
    for (const auto& s : kShapes)
      if (verb == s.verb) shape = &s;
    if (!shape) {
      error = fmt::format("line {}: unknown command {}", number, verb);
      return std::nullopt;
    }
    if (static_cast<int>(rest.size()) != shape->words) {
      error = fmt::format("line {}: {} takes {} words", number, verb, shape->words);
      return std::nullopt;
    }
    for (int i = shape->firstNumber; i < shape->firstNumber + shape->numbers; ++i) {
      double ignored;
      if (!ParseNumber(rest[static_cast<size_t>(i)], ignored)) {
        error =
            fmt::format("line {}: \"{}\" is not a number", number, rest[static_cast<size_t>(i)]);
        return std::nullopt;
      }
    }
    if ((verb == "key" || verb == "flag") && rest[1] != "down" && rest[1] != "up" &&
        rest[1] != "on" && rest[1] != "off") {
      error = fmt::format("line {}: {} takes {} and a state", number, verb,
                          verb == "key" ? "a key" : "a flag");
      return std::nullopt;
    }
    script.commands_.push_back({time, verb, std::move(rest), number});
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, std::string& error) {
  std::ifstream file(path);
  if (!file) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  std::stringstream text;
  text << file.rdbuf();
  return Parse(text.str(), error);
}

void InputScript::RegisterFlag(const std::string& name, FlagSetter setter) {
  Flags()[name] = std::move(setter);
}
void InputScript::UnregisterFlag(const std::string& name) {
  Flags().erase(name);
}

void InputScript::Attach(engine::World& world) {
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
    if (state->start < 0) state->start = now - w->GetTime().unscaledDeltaTime;
    const double t = now - state->start;
    if (state->releaseNextFrame) {
      input.Release(0, *state->releaseNextFrame);
      state->releaseNextFrame.reset();
    }
    if (state->drag) {
      const auto& d = *state->drag;
      const double k = d.end > d.begin ? std::min(1.0, (t - d.begin) / (d.end - d.begin)) : 1.0;
      const glm::vec2 at = d.from + (d.to - d.from) * static_cast<float>(k);
      input.Move(0, at);
      if (k >= 1.0) {
        state->releaseNextFrame = at;
        state->drag.reset();
      }
    }
    while (state->next < state->commands.size() && state->commands[state->next].at <= t + 1e-6) {
      const ScriptCommand& c = state->commands[state->next++];
      const auto num = [&](size_t i) { return static_cast<float>(std::stod(c.words[i])); };
      if (engine::Trace& trace = w->GetTrace(); trace.Enabled()) {
        nlohmann::ordered_json words = c.words;
        trace.Emit("input", {{"command", c.verb}, {"words", words}});
      }
      if (c.verb == "press") {
        input.Press(static_cast<int>(num(0)), {num(1), num(2)});
      } else if (c.verb == "move") {
        input.Move(static_cast<int>(num(0)), {num(1), num(2)});
      } else if (c.verb == "release") {
        input.Release(static_cast<int>(num(0)), {num(1), num(2)});
      } else if (c.verb == "tap") {
        input.Press(0, {num(0), num(1)});
        state->releaseNextFrame = glm::vec2(num(0), num(1));
      } else if (c.verb == "drag") {
        input.Press(0, {num(0), num(1)});
        state->drag = State::Drag{{num(0), num(1)}, {num(2), num(3)}, t, t + num(4)};
      } else if (c.verb == "button") {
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
        auto it = Flags().find(c.words[0]);
        if (it == Flags().end())
          engine::Log::Warning("Script line {}: no control flag {}", c.line, c.words[0]);
        else
          it->second(c.words[1] == "on");
      }
    }
  });
}

}  // namespace game
