#pragma once
// What the mission tab asks of the main menu around it. The map and the
// mission panel choose the mission and its difficulty in the data controller
// (levelSelect, difficultySelect); the menu plugs in what happens next. An
// action that nobody plugged in is skipped.

#include <functional>

#include "engine/core/World.h"

namespace game {

class WorldMapActions final : public engine::WorldService {
 public:
  explicit WorldMapActions(engine::World& /*world*/) {}
  static WorldMapActions& Of(engine::World& world) { return world.Service<WorldMapActions>(); }

  // The play button of the mission tab: the menu checks the main weapon
  // against the mission and either warns or starts it.
  std::function<void()> onPlayBtnClick;
  // Starts the chosen mission at once (stops the music, loads the mission).
  std::function<void()> onPlay;
  // Opens the armory tab.
  std::function<void()> onSelectArmoryTab;

  static void Run(const std::function<void()>& action) {
    if (action) action();
  }
};

}  // namespace game
