#pragma once
// One button of the menu's bottom tab bar and its selected look.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class TabUIItem : public engine::Component {
  ENGINE_COMPONENT(TabUIItem)

  engine::Handle<engine::GameObject> goSelect;  // the selected look
  bool isSelect = false;

  template <typename F>
  static void Describe(F& f) {
    f.Add("goSelect", &TabUIItem::goSelect);
    f.Add("isSelect", &TabUIItem::isSelect);
  }

  // Selects the tab unless it is selected already.
  void OnClickBtn();
  void DeSelect();
};

}  // namespace game
