#pragma once
// Assets loaded by key in the background, the way a phone game loads
// downloadable content: "Assets/Build/Build_0.json" is the template
// "Build/Build_0". A load completes on a later frame, successfully with its
// prototype or not at all; loaded keys are cached until the asset caches are
// cleared.

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/World.h"
#include "engine/resources/AsyncOperation.h"

namespace engine {

class AssetLoader final : public WorldService {
 public:
  explicit AssetLoader(World& world);
  ~AssetLoader() override;

  struct TemplateLoad {
    AsyncOperation operation;
    // Valid once the operation succeeded (and while the template is cached).
    const GameObject* Prototype() const { return prototype->Get(); }
    std::shared_ptr<Handle<GameObject>> prototype = std::make_shared<Handle<GameObject>>();
  };

  // Starts loading the template named by `key`. Keys start with "Assets/"
  // and end with the template file extension; anything else fails.
  TemplateLoad LoadTemplateAsync(std::string_view key);
  // The template path a key names, or nothing.
  static std::optional<std::string> TemplatePathOf(std::string_view key);

  int CachedCount() const { return static_cast<int>(cached_.size()); }
  void ClearCache() { cached_.clear(); }

 private:
  struct Pending {
    std::string key;
    TemplateLoad load;
  };
  void Step();

  World* world_;
  int hook_ = 0;
  int cacheId_ = 0;
  std::deque<Pending> pending_;
  std::unordered_map<std::string, Handle<GameObject>> cached_;
};

}  // namespace engine
