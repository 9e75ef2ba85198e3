/*
 * Turns each frame's menu view into at most one touch: a press on a chosen button, then a release
 * on the following call. A hash of the captions and texts tells when the screen has settled and
 * when to forget the buttons given up on.
 */
#include "game/bot/MenuBot.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace game::bot {
namespace {

// What the screen shows, as one number: every caption and text, in order.
std::uint64_t MenuScreenSignature(const MenuView& view) {
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  const auto add = [&hash](std::string_view text) {
    for (const char c : text) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    hash = (hash ^ 0x1Fu) * 1099511628211ull;  // a separator
  };
  for (const MenuButton& button : view.buttons) add(button.caption);
  for (const std::string& text : view.texts) add(text);
  return hash;
}

}  // namespace

const MenuButton* MenuBot::Choose(const MenuView& view) const {
  for (std::string_view word : kChoices) {
    const MenuButton* button = view.Find(word);
    if (!button) continue;
    // A given-up caption moves the search on to the next word, even if another button holds this
    // one too.
    if (std::find(givenUp_.begin(), givenUp_.end(), button->caption) != givenUp_.end()) continue;
    return button;
  }
  return nullptr;
}

BotFrame MenuBot::Think(const MenuView& view, double time) {
  BotFrame frame;
  // The release ignores the view, so it follows even when the pressed button has gone.
  if (fingerDown_) {
    frame.Add(TouchKind::Release, at_);
    fingerDown_ = false;
    frame.action = BotAction::Tap;
    frame.target = at_;
    return frame;
  }
  const std::uint64_t screen = MenuScreenSignature(view);
  if (screen != screen_) {
    screen_ = screen;
    stableSince_ = time;
  }
  if (time - lastTap_ < kSettle || time - stableSince_ < kSettle) return frame;
  // A screen that changes and returns before settling keeps its repeat count.
  if (screen != lastScreen_) {
    givenUp_.clear();
    lastCaption_.clear();
    lastScreen_ = screen;
  }
  const MenuButton* button = Choose(view);
  if (!button) return frame;
  repeats_ = button->caption == lastCaption_ ? repeats_ + 1 : 1;
  // The fourth press is still sent; Choose skips the caption from then on.
  if (repeats_ >= kMostRepeats) givenUp_.push_back(button->caption);
  lastCaption_ = button->caption;
  lastTap_ = time;
  at_ = button->Centre();
  fingerDown_ = true;
  frame.Add(TouchKind::Press, at_);
  frame.action = BotAction::Tap;
  frame.target = at_;
  return frame;
}

}  // namespace game::bot
