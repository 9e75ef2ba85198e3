#pragma once
// The content check: loads every file the game can read the way the game
// would (tables, templates, scenes, sprite atlases, the audio catalogue, the
// language list and the texts of every language on it, animation
// controllers), including the files the game names itself (its scenes, the
// first mission, each mission's map), and collects what is missing,
// unreadable or wrong. Each mission's layout is checked on its map: no leg of
// the player's way passes through scenery, and every point a wave's enemies
// hold (or may move on to) can be shot at from one of the wave's covers.
// Used by `marrowfield-sim validate` and by the tests.

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace game {

struct ContentReport {
  int tables = 0;
  int templates = 0;
  int scenes = 0;
  int atlases = 0;
  int audio = 0;         // clip catalogues
  int localisation = 0;  // the language list and each language's table
  int animations = 0;    // animation controllers
  std::vector<std::string> problems;
  bool Ok() const { return problems.empty(); }
};

// Checks the content root set in engine::TextAssets. Templates are made in
// `world` (which the check leaves holding their prototypes).
ContentReport ValidateContent(engine::World& world);

}  // namespace game
