#pragma once
// The content check: loads every file under the content root the way the
// game would and resolves every reference, collecting what is wrong. Used by
// `marrowfield-sim validate` and by the content tests.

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
  std::vector<std::string> problems;
  bool Ok() const { return problems.empty(); }
};

// Checks the content root set in engine::TextAssets. Templates are made in
// `world` (which the check leaves holding their prototypes).
ContentReport ValidateContent(engine::World& world);

}  // namespace game
