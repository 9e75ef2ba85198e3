/*
 * Queues template requests and settles them in a hook on the Input phase, from its own cache of
 * handles or else through Templates. The caller's TemplateLoad and the queued copy share their
 * state, which is how a result gets back. Failures are not cached, so a repeated request tries
 * again.
 */
#include "engine/resources/AssetLoader.h"

#include "engine/core/Log.h"
#include "engine/resources/AssetCache.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"

namespace engine {

AssetLoader::AssetLoader(World& world) : world_(&world) {
  hook_ = world.AddHook(FramePhase::Input, [this] { Step(); });
  cacheId_ = world.Service<AssetCache>().Register([this] { ClearCache(); });
}

AssetLoader::~AssetLoader() {
  // The registered callback captures this, so it must not outlive the loader.
  if (auto* caches = world_->FindService<AssetCache>()) caches->Unregister(cacheId_);
  world_->RemoveHook(hook_);
}

std::optional<std::string> AssetLoader::TemplatePathOf(std::string_view key) {
  constexpr std::string_view prefix = "Assets/";
  // Refuses a key with nothing between prefix and extension, and keeps the unsigned subtractions
  // below from wrapping.
  if (key.size() <= prefix.size() + TextAssets::kExtension.size()) return std::nullopt;
  if (key.substr(0, prefix.size()) != prefix) return std::nullopt;
  if (key.substr(key.size() - TextAssets::kExtension.size()) != TextAssets::kExtension)
    return std::nullopt;
  // For "Assets/Build/Build_0.json", 25 - 7 - 5 leaves the 13 characters "Build/Build_0".
  return std::string(
      key.substr(prefix.size(), key.size() - prefix.size() - TextAssets::kExtension.size()));
}

AssetLoader::TemplateLoad AssetLoader::LoadTemplateAsync(std::string_view key) {
  TemplateLoad load;
  pending_.push_back({std::string(key), load});
  return load;
}

void AssetLoader::Step() {
  // Nothing asked for: a frame without requests makes no list (an empty
  // deque still takes memory).
  if (pending_.empty()) return;
  // Everything requested before this frame completes in it; requests made
  // by the callbacks wait for the next frame.
  std::deque<Pending> due;
  due.swap(pending_);
  for (auto& p : due) {
    // An entry whose handle tests false counts as a miss and is loaded afresh.
    if (auto it = cached_.find(p.key); it != cached_.end() && it->second) {
      *p.load.prototype = it->second;
      p.load.operation.Complete(true);
      continue;
    }
    const auto path = TemplatePathOf(p.key);
    const GameObject* proto = path ? world_->Service<Templates>().Load(*path) : nullptr;
    if (!path) Log::Warning("Asset key refused: {}", p.key);
    if (!proto) {
      p.load.operation.Complete(false, "cannot load " + p.key);
      continue;
    }
    cached_[p.key] = const_cast<GameObject*>(proto);
    *p.load.prototype = const_cast<GameObject*>(proto);
    // Callbacks run inside Complete, so the prototype must be stored first.
    p.load.operation.Complete(true);
  }
}

}  // namespace engine
