/*
 * Applies a map's sky and ambient colours to the active scene at start, and subscribes to the
 * scene-loaded message, whose arrival starts the music. The subscription lasts until OnDestroy,
 * which withdraws it so that the bus does not keep a pointer to a dead component.
 */
#include "game/mission/MapEnvironmentManager.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "game/core/MessageManager.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

void MapEnvironmentManager::OnStart() {
  engine::SceneEnvironment& environment = GetWorld().GetActiveScene().environment;
  environment.skybox = skyBoxMaterial;
  environment.trilight = true;
  environment.ambientSky = skyColor;
  environment.ambientEquator = equatorColor;
  environment.ambientGround = groundColor;
  if (MessageManager* bus = MessageManager::Instance())
    bus->AddSubcriber(VellMessageType::OnSceneLoaded, this);
}

void MapEnvironmentManager::OnDestroy() {
  if (MessageManager* bus = MessageManager::Instance())
    bus->RemoveSubcriber(VellMessageType::OnSceneLoaded, this);
}

void MapEnvironmentManager::Handle(const Message& message) {
  if (message.type != VellMessageType::OnSceneLoaded || audioClips.empty()) return;
  IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get();
  if (!audio) return;
  // The upper bound is exclusive, so three tracks give 0 to 2; the empty check above ensures there
  // is something to pick.
  const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(audioClips.size()));
  audio->PlayMusic(audioClips[static_cast<size_t>(pick)]);
}

}  // namespace game
