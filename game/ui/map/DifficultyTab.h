#pragma once
// One of the mission panel's three difficulty tabs. A locked tab shows its
// lock instead of its button, so it cannot be chosen.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace game {

class DifficultyTab : public engine::Component {
  ENGINE_COMPONENT(DifficultyTab)

  std::int32_t difficulty = 0;  // 0 to 2
  engine::Handle<engine::GameObject> goSelect;
  engine::Handle<engine::GameObject> goLock;
  engine::Handle<engine::GameObject> goBtn;

  template <typename F>
  static void Describe(F& f) {
    f.Add("difficulty", &DifficultyTab::difficulty);
    f.Add("goSelect", &DifficultyTab::goSelect);
    f.Add("goLock", &DifficultyTab::goLock);
    f.Add("goBtn", &DifficultyTab::goBtn);
  }

  // Chooses this difficulty and redoes the panel's play area.
  void OnClickBtn();
  void Select(bool isSelect);
  void Lock(bool isLock);

 protected:
  void OnStart() override;
};

}  // namespace game
