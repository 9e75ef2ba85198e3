#include "game/bot/Autoplay.h"

#include <cmath>
#include <ostream>

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/bot/BotPlayer.h"
#include "game/bot/HudScreenReader.h"
#include "game/bot/MenuBot.h"
#include "game/bot/MenuScreenReader.h"

namespace game::bot {
namespace {

// The bot's finger: touch 0, the one the view follows.
constexpr int kFinger = 0;
// Frames between two looks for a panel over the fight's controls.
constexpr int kGlanceFrames = 6;

// A touch as input script lines; times and points with the digits that
// read back to the same values.
void RecordTouch(std::ostream& out, double at, const TouchCommand& c) {
  const char* verb = c.kind == TouchKind::Press  ? "press"
                     : c.kind == TouchKind::Move ? "move"
                                                 : "release";
  out << fmt::format("at {:.9f}\n{} {} {:.9g} {:.9g}\n", at, verb, kFinger, c.at.x, c.at.y);
}

}  // namespace

struct Autoplay::State {
  HudScreenReader reader;
  BotPlayer player;
  ScreenView view;
  MenuScreenReader menuReader;
  MenuBot menus;
  MenuView menuView;
  int sinceGlance = 0;
  BotAction last = BotAction::Wait;
  std::ostream* record = nullptr;
  double start = -1.0;  // the run's time origin, as an input script counts it
};

Autoplay::Autoplay() = default;

Autoplay::~Autoplay() {
  Detach();
}

void Autoplay::Attach(engine::World& world) {
  Detach();
  world_ = &world;
  state_ = std::make_unique<State>();
  world.Service<engine::Input>();
  State* state = state_.get();
  state->record = record_;
  engine::World* w = &world;
  hook_ = world.AddHook(engine::FramePhase::Input, [w, state] {
    state->reader.Read(*w, state->view);
    const double now = w->GetTime().unscaledTime;
    BotFrame frame = state->player.Think(state->view, now);
    // With no fight controls to use, the screen is a menu, a result or a
    // popup: its buttons are what there is to press. While the controls show,
    // a glance every few frames for a panel that has come over them (the
    // rewards after a win) that wants an answer first.
    const bool glance = state->view.controlsShown && ++state->sinceGlance >= kGlanceFrames;
    if (glance) state->sinceGlance = 0;
    const bool idle = frame.action == BotAction::Wait && frame.touchCount == 0;
    if ((idle && !state->view.controlsShown) || glance || state->menus.FingerDown()) {
      state->menuReader.Read(*w, state->menuView);
      if (state->menus.FingerDown() || !state->view.controlsShown ||
          state->menus.HasChoice(state->menuView))
        frame = state->menus.Think(state->menuView, now);
    }
    engine::Input& input = w->Service<engine::Input>();
    if (state->record && state->start < 0.0) state->start = now - w->GetTime().unscaledDeltaTime;
    for (int i = 0; i < frame.touchCount; ++i) {
      const TouchCommand& c = frame.touches[static_cast<std::size_t>(i)];
      if (state->record) RecordTouch(*state->record, now - state->start, c);
      switch (c.kind) {
        case TouchKind::Press:
          input.Press(kFinger, c.at);
          break;
        case TouchKind::Move:
          input.Move(kFinger, c.at);
          break;
        case TouchKind::Release:
          input.Release(kFinger, c.at);
          break;
      }
    }
    if (frame.action == state->last) return;
    state->last = frame.action;
    engine::Trace& trace = w->GetTrace();
    if (!trace.Enabled()) return;
    nlohmann::ordered_json x = nullptr;
    nlohmann::ordered_json y = nullptr;
    if (frame.target) {
      x = std::lround(frame.target->x);
      y = std::lround(frame.target->y);
    }
    trace.Emit("bot", {{"action", ToString(frame.action)}, {"x", x}, {"y", y}});
  });
}

void Autoplay::Detach() {
  // Uses the world, so Detach or the destructor must run while that world still exists. A second
  // call does nothing.
  if (world_ && hook_ >= 0) world_->RemoveHook(hook_);
  hook_ = -1;
  world_ = nullptr;
  state_.reset();
}

}  // namespace game::bot
