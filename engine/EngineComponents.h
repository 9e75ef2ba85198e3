#pragma once
// Registers every component type of the engine's modules by name, so that
// templates and scene files can make them.

namespace engine {

void RegisterEngineComponents();

}  // namespace engine
