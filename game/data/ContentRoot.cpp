/*
 * Stores a world's content root in its ContentFolder service, with the build's folder standing in
 * for an empty path.
 */
#include "game/data/ContentRoot.h"

#include "engine/resources/TextAssets.h"

namespace game {

std::filesystem::path DefaultContentRoot() {
  return MF_CONTENT_DIR;
}

void UseContentRoot(engine::World& world, const std::filesystem::path& root) {
  world.Service<engine::ContentFolder>().SetRoot(root.empty() ? DefaultContentRoot() : root);
}

}  // namespace game
