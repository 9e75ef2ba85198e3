#pragma once
// Where the game's authored content lives. The build points at the source
// tree's content/ folder (MF_CONTENT_DIR); a program may name another folder
// (a modified copy of the content). Each world reads from its own root, set
// when the world is prepared, before any table is read.

#include <filesystem>

namespace engine {
class World;
}

namespace game {

std::filesystem::path DefaultContentRoot();

// The world's content root: `root`, or DefaultContentRoot() when empty.
void UseContentRoot(engine::World& world, const std::filesystem::path& root = {});

}  // namespace game
