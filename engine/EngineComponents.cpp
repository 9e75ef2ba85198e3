/*
 * Fills the shared component registry with the engine's types. Some are registered here directly,
 * while the camera, particle, audio, UI and render modules add their own through one function
 * each. The work runs once per process, so repeated calls cost little.
 */
#include "engine/EngineComponents.h"

#include <mutex>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioComponents.h"
#include "engine/camera/CameraComponents.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurfaceSource.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents() {
  static std::once_flag once;
  // Callers on other threads wait here until the first has finished, so none returns to a
  // half-filled registry.
  std::call_once(once, [] {
    auto& r = ComponentRegistry::Instance();
    r.Register<Animator>();
    r.Register<NavMeshAgent>();
    r.Register<NavMeshSurfaceSource>();
    r.Register<BoxCollider>();
    r.Register<SphereCollider>();
    r.Register<CapsuleCollider>();
    r.Register<MeshCollider>();
    r.Register<Rigidbody>();
    r.Register<CharacterJoint>();
    r.Register<HingeJoint>();
    r.Register<FixedJoint>();
    RegisterCameraComponents(r);
    RegisterParticleComponents(r);
    RegisterAudioComponents(r);
    RegisterUiComponents(r);
    // The drawing components are plain data the headless build keeps too.
    RegisterRenderComponents();
  });
}

}  // namespace engine
