#pragma once
// The look and sound of a map: when the map first runs it gives the scene the
// map's sky and three-colour ambient light; when the scene has finished
// loading it starts one of the map's music tracks, chosen at random.

#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/Message.h"

namespace game {

class MapEnvironmentManager : public engine::Component, public IMessageHandle {
  ENGINE_COMPONENT(MapEnvironmentManager)

  std::string skyBoxMaterial;                      // the sky material's name
  glm::vec4 skyColor{1.0f, 1.0f, 1.0f, 1.0f};      // ambient light from above
  glm::vec4 equatorColor{0.5f, 0.5f, 0.5f, 1.0f};  // from the horizon
  glm::vec4 groundColor{0.0f, 0.0f, 0.0f, 1.0f};   // from below
  std::vector<std::string> audioClips;             // music track names

  void Handle(const Message& message) override;

  template <typename F>
  static void Describe(F& f) {
    f.Add("skyBoxMaterial", &MapEnvironmentManager::skyBoxMaterial);
    f.Add("skyColor", &MapEnvironmentManager::skyColor);
    f.Add("equatorColor", &MapEnvironmentManager::equatorColor);
    f.Add("groundColor", &MapEnvironmentManager::groundColor);
    f.Add("audioClips", &MapEnvironmentManager::audioClips);
  }

 protected:
  void OnStart() override;
  void OnDestroy() override;
};

}  // namespace game
