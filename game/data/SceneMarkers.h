#pragma once
// Empty marker components of mission scenes. They carry no data and do
// nothing; the level and map templates carry them so that tools can find the
// level root and the editable map root by type.

#include "engine/core/Component.h"

namespace game {

class LevelConfig : public engine::Component {
  ENGINE_COMPONENT(LevelConfig)
};

class EditMap : public engine::Component {
  ENGINE_COMPONENT(EditMap)
};

}  // namespace game
