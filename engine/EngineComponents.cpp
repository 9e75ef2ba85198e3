#include "engine/EngineComponents.h"

#include "engine/anim/Animator.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurfaceSource.h"

namespace engine {

void RegisterEngineComponents() {
  auto& r = ComponentRegistry::Instance();
  r.Register<Animator>();
  r.Register<NavMeshAgent>();
  r.Register<NavMeshSurfaceSource>();
}

}  // namespace engine
