/*
 * Turns atlas JSON into immutable sprites and keeps the loaded atlases for a world. FromJson
 * checks each entry and keeps the good ones in file order, with a name index beside them for Get.
 * SpriteAtlases::Load is the one route to the files: FindSprite and the queued requests that Step
 * completes both go through it, so they share its record of successes and failures. ClearCache
 * empties that record.
 */
#include "engine/ui/SpriteAtlas.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/resources/AssetCache.h"
#include "engine/resources/TextAssets.h"
#include "engine/ui/RichText.h"

namespace engine {

namespace {

// Fills `count` consecutive floats, so callers pass the address of a vector's first component. A
// failure part way leaves the earlier components overwritten; callers then drop the whole sprite.
bool ReadVec(const nlohmann::json& j, float* out, size_t count) {
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

}  // namespace

std::optional<SpriteAtlas> SpriteAtlas::FromJson(const nlohmann::json& document, std::string name,
                                                 std::string_view source) {
  if (!document.is_object() || !document.contains("sprites") || !document["sprites"].is_array()) {
    Log::Error("Sprite atlas {}: expects an object with a \"sprites\" list", source);
    return std::nullopt;
  }
  SpriteAtlas atlas;
  atlas.name_ = std::move(name);
  const auto& list = document["sprites"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& entry = list[i];
    auto problem = [&](std::string_view what) {
      Log::Warning("Sprite atlas {}: sprite {} skipped: {}", source, i, what);
    };
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        entry["name"].get<std::string>().empty()) {
      problem("no name");
      continue;
    }
    Sprite s;
    s.name = entry["name"].get<std::string>();
    s.atlas = atlas.name_;
    // Only accepted sprites enter the index, so an entry skipped for a bad size leaves its name
    // free for a later one.
    if (atlas.index_.count(s.name)) {
      problem("the name \"" + s.name + "\" is taken");
      continue;
    }
    if (!entry.contains("size") || !ReadVec(entry["size"], &s.size.x, 2) || s.size.x < 0 ||
        s.size.y < 0) {
      problem("\"size\" expects [width, height] of at least 0");
      continue;
    }
    if (entry.contains("border") && !ReadVec(entry["border"], &s.border.x, 4)) {
      problem("\"border\" expects [left, bottom, right, top]");
      continue;
    }
    if (entry.contains("pivot") && !ReadVec(entry["pivot"], &s.pivot.x, 2)) {
      problem("\"pivot\" expects [x, y]");
      continue;
    }
    if (entry.contains("color")) {
      const auto& c = entry["color"];
      Color32 c32;
      // Text that is not a colour falls through to ReadVec, which refuses it because it is not an
      // array, so both forms end in the same warning.
      if (c.is_string() && ParseColor(c.get<std::string>(), c32)) {
        s.color = ToColor(c32);
      } else if (!ReadVec(c, &s.color.x, 4)) {
        problem("\"color\" expects \"#RRGGBB\" or [r, g, b, a]");
        continue;
      }
    }
    if (entry.contains("shape")) {
      if (!entry["shape"].is_string()) {
        problem("\"shape\" expects text");
        continue;
      }
      s.shape = entry["shape"].get<std::string>();
    }
    if (entry.contains("pixelsPerUnit")) {
      if (!entry["pixelsPerUnit"].is_number() || entry["pixelsPerUnit"].get<float>() <= 0) {
        problem("\"pixelsPerUnit\" expects a number above 0");
        continue;
      }
      s.pixelsPerUnit = entry["pixelsPerUnit"].get<float>();
    }
    // The size before the push is the new sprite's position. This must come before the move below,
    // which empties s.name.
    atlas.index_[s.name] = atlas.sprites_.size();
    atlas.sprites_.push_back(std::make_shared<const Sprite>(std::move(s)));
  }
  return atlas;
}

std::shared_ptr<const Sprite> SpriteAtlas::Get(std::string_view spriteName) const {
  const auto it = index_.find(std::string(spriteName));
  return it == index_.end() ? nullptr : sprites_[it->second];
}

SpriteAtlases::SpriteAtlases(World& world) : world_(&world) {
  hook_ = world.AddHook(FramePhase::Input, [this] { Step(); });
  // Both callbacks capture `this`, so the destructor has to withdraw both.
  cacheId_ = world.Service<AssetCache>().Register([this] { ClearCache(); });
}

SpriteAtlases::~SpriteAtlases() {
  // Looked up with FindService because the cache service may already be gone when the world is
  // torn down.
  if (auto* caches = world_->FindService<AssetCache>()) caches->Unregister(cacheId_);
  world_->RemoveHook(hook_);
}

std::shared_ptr<const SpriteAtlas> SpriteAtlases::Load(std::string_view atlasName) {
  const std::string key(atlasName);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  // A failed name is not read again until ClearCache, which keeps a lookup repeated each frame
  // from reading the file and logging each time. The empty name is remembered in the same way.
  if (failed_.count(key)) return nullptr;
  const std::string path = std::string(kFolder) + key;
  std::optional<SpriteAtlas> atlas;
  if (!atlasName.empty()) {
    if (auto text = TextAssets::LoadText(path)) {
      Json document;
      std::string error;
      if (!json::Parse(*text, document, error))
        Log::Error("Sprite atlas {}: not valid JSON", path);
      else
        atlas = SpriteAtlas::FromJson(document, key, path);
    }
  } else {
    Log::Error("Sprite atlas refused: empty name");
  }
  if (!atlas) {
    failed_[key] = true;
    return nullptr;
  }
  auto shared = std::make_shared<const SpriteAtlas>(std::move(*atlas));
  cache_[key] = shared;
  return shared;
}

SpriteAtlases::AtlasLoad SpriteAtlases::LoadAsync(std::string_view atlasName) {
  AtlasLoad load;
  // Queued even when the atlas is cached, so completion never happens inside this call. The copy
  // in the queue shares `result` with the one returned, which is how the caller sees what Step
  // stores.
  pending_.push_back({std::string(atlasName), load});
  return load;
}

void SpriteAtlases::Step() {
  if (pending_.empty()) return;
  // Everything asked for before this frame completes now; requests made by
  // the callbacks wait for the next frame.
  std::vector<Pending> due;
  // Swapping also keeps the loop valid: a callback that calls LoadAsync grows pending_, not the
  // vector being walked. The result is stored before Complete, so a callback can already read
  // atlas().
  due.swap(pending_);
  for (auto& p : due) {
    auto atlas = Load(p.name);
    *p.load.result = atlas;
    if (atlas)
      p.load.operation.Complete(true);
    else
      p.load.operation.Complete(false, "cannot load sprite atlas " + p.name);
  }
}

std::shared_ptr<const Sprite> SpriteAtlases::FindSprite(std::string_view path) {
  const auto slash = path.rfind('/');
  // Both halves must be non-empty: "Icon", "/Icon" and "HUD/" are refused, while
  // "HUD/Weapons/Icon" gives atlas "HUD/Weapons" and sprite "Icon".
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == path.size()) {
    Log::Warning("Sprite not found: {}", path);
    return nullptr;
  }
  auto atlas = Load(path.substr(0, slash));
  if (!atlas) return nullptr;
  auto sprite = atlas->Get(path.substr(slash + 1));
  if (!sprite) Log::Warning("Sprite not found: {}", path);
  return sprite;
}

// Atlases and sprites already handed out live on through their shared pointers; the next Load
// reads the file again and makes new objects.
void SpriteAtlases::ClearCache() {
  cache_.clear();
  failed_.clear();
}

bool SpriteAtlases::IsCached(std::string_view atlasName) const {
  return cache_.count(std::string(atlasName)) > 0;
}

}  // namespace engine
