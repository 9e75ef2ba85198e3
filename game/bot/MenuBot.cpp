#include "game/bot/MenuBot.h"

#include <algorithm>

namespace game::bot {
namespace {

std::string MenuScreenSignature(const MenuView& view) {
  std::string signature;
  for (const MenuButton& button : view.buttons) signature += button.caption + '|';
  for (const std::string& text : view.texts) signature += text + '|';
  return signature;
}

}  // namespace

const MenuButton* MenuBot::Choose(const MenuView& view) const {
  for (std::string_view word : kChoices) {
    const MenuButton* button = view.Find(word);
    if (!button) continue;
    if (std::find(givenUp_.begin(), givenUp_.end(), button->caption) != givenUp_.end()) continue;
    return button;
  }
  return nullptr;
}

BotFrame MenuBot::Think(const MenuView& view, double time) {
  BotFrame frame;
  if (fingerDown_) {
    frame.Add(TouchKind::Release, at_);
    fingerDown_ = false;
    frame.action = BotAction::Tap;
    frame.target = at_;
    return frame;
  }
  if (time - lastTap_ < kSettle) return frame;
  std::string screen = MenuScreenSignature(view);
  if (screen != lastScreen_) {
    givenUp_.clear();
    lastCaption_.clear();
    lastScreen_ = std::move(screen);
  }
  const MenuButton* button = Choose(view);
  if (!button) return frame;
  repeats_ = button->caption == lastCaption_ ? repeats_ + 1 : 1;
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
