#pragma once
// Named sprites gathered in atlases.
//
// An atlas is a content file "UI/Atlases/<Name>" (content/UI/Atlases/<Name>.json):
//
//   { "sprites": [
//       { "name": "Icon_SMG_1", "size": [256, 128] },
//       { "name": "Panel", "size": [64, 64], "border": [16, 16, 16, 16],
//         "color": "#3A4A2AFF", "shape": "roundRect" } ] }
//
// A sprite is, for now, a name, a pixel size and an optional look (a colour
// and a shape name the renderer understands: "rect" when absent); its
// border (left, bottom, right, top pixels) is what a sliced image keeps
// unstretched, and its pivot (fractions, default the centre) where it hangs.
// pixelsPerUnit (default 100) relates its pixels to canvas units.
//
// Anything wrong with one sprite (no name, a repeated name, a bad size) is
// logged with the file and that sprite is skipped; a file that cannot be
// read or parsed, or without a "sprites" list, gives no atlas.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/resources/AsyncOperation.h"

namespace engine {

struct Sprite {
  std::string name;
  std::string atlas;
  glm::vec2 size{0.0f};    // pixels
  glm::vec4 border{0.0f};  // left, bottom, right, top, pixels
  glm::vec2 pivot{0.5f};   // fractions of the size
  glm::vec4 color{1.0f};   // the look until real pixels exist
  std::string shape = "rect";
  float pixelsPerUnit = 100.0f;
};

class SpriteAtlas {
 public:
  // An atlas from a parsed file; `source` names it in log lines. Nothing
  // when the document is not an atlas.
  static std::optional<SpriteAtlas> FromJson(const nlohmann::json& document, std::string name,
                                             std::string_view source);

  const std::string& name() const { return name_; }
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  // The sprite of that name, or nullptr.
  std::shared_ptr<const Sprite> Get(std::string_view spriteName) const;
  // Every sprite, in file order.
  const std::vector<std::shared_ptr<const Sprite>>& sprites() const { return sprites_; }

 private:
  std::string name_;
  std::vector<std::shared_ptr<const Sprite>> sprites_;
  std::unordered_map<std::string, size_t> index_;
};

// The world's loaded atlases.
class SpriteAtlases final : public WorldService {
 public:
  explicit SpriteAtlases(World& world);
  ~SpriteAtlases() override;

  // The atlas of that name, loaded on first use and kept (a failure is
  // logged once per name until the cache is cleared).
  std::shared_ptr<const SpriteAtlas> Load(std::string_view atlasName);

  struct AtlasLoad {
    AsyncOperation operation;
    // Set once the operation succeeded.
    std::shared_ptr<const SpriteAtlas> atlas() const { return *result; }
    std::shared_ptr<std::shared_ptr<const SpriteAtlas>> result =
        std::make_shared<std::shared_ptr<const SpriteAtlas>>();
  };
  // The same, finishing in the input phase of the next frame, the way
  // downloadable atlases arrive.
  AtlasLoad LoadAsync(std::string_view atlasName);

  // A sprite by "<Atlas>/<Sprite>" (the atlas name may itself hold "/": the
  // last "/" separates the sprite). nullptr, after a log line, when either
  // is missing.
  std::shared_ptr<const Sprite> FindSprite(std::string_view path);

  void ClearCache();
  bool IsCached(std::string_view atlasName) const;

  static constexpr std::string_view kFolder = "UI/Atlases/";

 private:
  struct Pending {
    std::string name;
    AtlasLoad load;
  };
  void Step();

  World* world_;
  int hook_ = 0;
  int cacheId_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const SpriteAtlas>> cache_;
  std::unordered_map<std::string, bool> failed_;
  std::vector<Pending> pending_;
};

}  // namespace engine
