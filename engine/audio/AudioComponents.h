#pragma once
// Makes the audio module's components known by name to templates.

namespace engine {

class ComponentRegistry;

// AudioSource.
void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace engine
