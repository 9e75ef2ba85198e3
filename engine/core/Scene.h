#pragma once
// A scene owns its root objects. The world keeps a list of scenes: the
// active one, others loaded beside it, and the scene of objects kept across
// scene loads.

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class World;

// How a scene is lit and what it shows behind everything: read by the
// renderer, set by the scene file and by the game (a map's look).
struct SceneEnvironment {
  std::string skybox;  // sky material name; empty: the sky colours
  glm::vec4 skyTop{0.35f, 0.55f, 0.85f, 1.0f};
  glm::vec4 skyHorizon{0.8f, 0.85f, 0.9f, 1.0f};
  bool trilight = false;  // three-colour ambient light
  glm::vec4 ambientSky{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 ambientEquator{0.5f, 0.5f, 0.5f, 1.0f};
  glm::vec4 ambientGround{0.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 ambientFlat{0.4f, 0.4f, 0.4f, 1.0f};  // when not trilight
};

class Scene {
 public:
  Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& GetName() const { return name_; }
  World& GetWorld() const { return *world_; }

  // A new active root object.
  GameObject& CreateObject(std::string name);
  int RootCount() const { return static_cast<int>(roots_.size()); }
  GameObject* GetRoot(int index) const { return roots_[static_cast<size_t>(index)].get(); }
  // A root by name, or a path from a root ("Canvas/Panel/Button").
  GameObject* Find(std::string_view path) const;
  // Counts every object of the scene, roots and descendants.
  int ObjectCount() const;

  // A scene of prototypes (the templates' hidden one) lends its objects to be
  // copied but takes no copies: a copy made without a parent goes to the
  // active scene, to live and die with the mission.
  void SetHoldsPrototypes(bool holds) { holdsPrototypes_ = holds; }
  bool HoldsPrototypes() const { return holdsPrototypes_; }

  SceneEnvironment environment;

 private:
  friend class GameObject;
  friend class Transform;
  friend class World;
  World* world_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool unloading_ = false;
  bool holdsPrototypes_ = false;
};

}  // namespace engine
