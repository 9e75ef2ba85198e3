#pragma once
// Reads the screens between missions (menus, results, popups) the way a
// player looks at them: every button that is drawn, where it is, what its
// labels say and which picture it wears, and whether a touch at its middle
// would reach it (nothing drawn over it takes the touch first). Nothing is
// read from the screens' components but what they draw.

#include <glm/vec2.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/UiTypes.h"

namespace engine {
class World;
}

namespace game::bot {

struct MenuButton {
  engine::Rect rect{};
  // The texts drawn on it, in drawing order, joined by a space.
  std::string caption;
  // The picture it wears ("<Atlas>/<Sprite>"), empty for a plain one.
  std::string icon;
  // A touch at its middle reaches it.
  bool reachable = false;
  // It reacts (a greyed-out button still takes the touch but does nothing).
  bool interactable = false;
  glm::vec2 Centre() const { return rect.center(); }
  // Whether its caption holds `word` as a whole word (letters compared
  // without case).
  bool Says(std::string_view word) const;
};

struct MenuView {
  std::vector<MenuButton> buttons;  // in drawing order, bottom first
  // The texts drawn on the screen outside buttons, in drawing order.
  std::vector<std::string> texts;
  // The first reachable, interactable button whose caption holds `word`.
  const MenuButton* Find(std::string_view word) const;
};

class MenuScreenReader {
 public:
  void Read(engine::World& world, MenuView& view);

 private:
  std::vector<const void*> seen_;  // the buttons met so far this read
};

}  // namespace game::bot
