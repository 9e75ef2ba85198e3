#include "game/data/ContentRoot.h"

#include "engine/resources/TextAssets.h"

namespace game {

std::filesystem::path DefaultContentRoot() {
  return MF_CONTENT_DIR;
}

void UseDefaultContentRoot() {
  engine::TextAssets::SetRoot(DefaultContentRoot());
}

}  // namespace game
