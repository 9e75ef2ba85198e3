#include "engine/tween/TweenManager.h"

namespace engine {

TweenManager::TweenManager(World& world) : world_(&world) {}
TweenManager::~TweenManager() = default;
void TweenManager::Update() {}
void TweenManager::KillAll(bool) {}

}  // namespace engine
