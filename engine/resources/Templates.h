#pragma once
// Templates: object trees described in JSON under the content root, loaded by
// path ("Level/Level_3" is content/Level/Level_3.json), kept as inactive
// prototypes and instantiated as copies.
//
// A node:
//   {
//     "name": "Rifleman", "tag": "Enemy", "layer": "Enemy" (or 9), "active": true,
//     "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],
//     "components": [ { "type": "BoxCollider", "enabled": true,
//                       "fields": { "size": [1, 2, 1] } } ],
//                    ("override": false adds the component even when a
//                     copied template already carries one of that type)
//     "children": [ ...nodes... ],
//     "template": "Enemy/Helmet"     (optional: this node is a copy of that
//                                     template; its other keys override)
//   }
// Component types and their fields come from the ComponentRegistry. An
// object reference in a field is a path from the template's root ("" for the
// root itself, "Body/Head"), or from the scene's roots when it starts with
// "/". Values are read by the rules of engine/core/Json.h (a whole number
// may be spelt 3 or 3.0, a text must be a text, and so on). Anything wrong
// in a file (an unknown key, type or field, a value of the wrong kind, a
// missing reference) is logged with the file's path, the path in the tree
// and the reason ("Template Enemy/Tank: root.components[0].enabled: is not
// true or false") and skipped; a file that cannot be read or parsed, or
// nests deeper than engine::json::kMaxDepth, gives no template at all.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/StringHash.h"
#include "engine/core/World.h"

namespace engine {

class Templates final : public WorldService {
 public:
  explicit Templates(World& world);
  ~Templates() override;

  // The cached prototype (inactive, never to be changed), or nullptr after a
  // log line when the template is missing or unreadable. It lives in a hidden
  // scene that outlasts scene loads; World::Instantiate of it without a
  // parent puts the copy in the active scene, like Instantiate below.
  const GameObject* Load(std::string_view path);
  // A copy of the template under `parent` (keeping its local pose) or, without
  // one, as a root of the active scene. nullptr when it cannot be loaded.
  GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);

  // Builds the nodes of a JSON list as roots of `scene`, all references
  // resolved after every root exists, then activates them. `source` names
  // the file in log lines. Returns the number of problems logged.
  int BuildRoots(const Json& nodes, Scene& scene, std::string_view source);

  // Problems logged by the last Load, Instantiate or BuildRoots.
  const std::vector<std::string>& Problems() const { return problems_; }
  // Forgets every prototype (a changed content folder, or a reset).
  void Clear();
  bool IsCached(std::string_view path) const;

 private:
  class Builder;
  GameObject& Holder();

  World* world_;
  Scene* scene_ = nullptr;  // the hidden scene of prototypes
  Handle<GameObject> holder_;
  std::unordered_map<std::string, Handle<GameObject>, StringHash, std::equal_to<>> prototypes_;
  std::vector<std::string> loading_;  // the chain of templates being loaded, against cycles
  std::vector<std::string> problems_;
  int cacheId_ = 0;
};

}  // namespace engine
