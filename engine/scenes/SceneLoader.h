#pragma once
// Named scenes, each a JSON file under content/Scenes/ ("MainMenu" is
// content/Scenes/MainMenu.json):
//   { "environment": { "skyTop": "#5A8AD8", "trilight": true, ... },
//     "roots": [ ...template nodes... ] }
// A load runs in the background over a few frames: its progress climbs to
// 0.9 while the file is read and the scene prepared, then the scene replaces
// the active one (every object not kept across scene loads is destroyed) and
// the operation completes. One load runs at a time; a request made while
// another runs is queued behind it. A file that is not JSON, nests deeper
// than engine::json::kMaxDepth or is not an object is broken: one log line
// says why and nothing is built.

#include <deque>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/resources/AsyncOperation.h"

namespace engine {

class SceneLoader final : public WorldService {
 public:
  explicit SceneLoader(World& world);
  ~SceneLoader() override;

  // Starts loading `name`, replacing the active scene when done.
  AsyncOperation LoadSceneAsync(std::string_view name);
  // Loads at once, in this frame. False when the file is missing or broken
  // (the active scene is then kept).
  bool LoadScene(std::string_view name);
  // Builds the scene file's objects into an existing scene (the world's
  // first scene is filled this way at start-up). False when unreadable.
  bool BuildInto(std::string_view name, Scene& scene);

  bool IsLoading() const { return !queue_.empty(); }
  // How many frames a load takes before its scene replaces the active one.
  static constexpr int kPreparationFrames = 3;

  // Reads a scene file's environment block into `environment`.
  static bool ReadEnvironment(const Json& j, SceneEnvironment& environment,
                              std::string_view source);

 private:
  struct Pending {
    std::string name;
    AsyncOperation operation;
    Json file;
    int frames = 0;
    bool read = false;
  };
  void Step();
  bool Activate(const std::string& name, const Json& file);

  World* world_;
  int hook_ = 0;
  std::deque<Pending> queue_;
};

}  // namespace engine
