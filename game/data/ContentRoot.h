#pragma once
// Where the game's authored content lives. The build points at the source
// tree's content/ folder (MF_CONTENT_DIR); the programs call
// UseDefaultContentRoot() once at start-up, before any table is read.

#include <filesystem>

namespace game {

std::filesystem::path DefaultContentRoot();

// engine::TextAssets::SetRoot(DefaultContentRoot()).
void UseDefaultContentRoot();

}  // namespace game
