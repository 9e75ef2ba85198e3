#pragma once
// Runs every tween of a world in the frame's tween step.
//
// Tweens live in slots held in fixed-size chunks that never move, so a
// callback can start new tweens (and so add chunks) while a slot's own
// callback is running. A handle names a slot and the slot's generation; the
// generation changes when the tween dies, so stale handles read as dead.
// A dead slot keeps its callbacks until no callback is running any more and
// only then becomes free for reuse: a tween can kill itself, or others, from
// its own callbacks.
//
// The tween step allocates nothing: callbacks are set up once, and the free
// lists are reserved whenever slots are added.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine {

class Component;
class GameObject;
class Transform;
class World;

// The transform value a transform tween writes.
enum class TweenProperty : std::uint8_t {
  Position,
  LocalPosition,
  Rotation,
  LocalRotation,
  LocalScale
};

// How a transform tween goes from its start value to its end.
enum class TweenPath : std::uint8_t {
  Linear,        // straight blend of vectors
  Slerp,         // the short way between two rotations
  Euler,         // blend of Euler angles, so turns beyond 360 degrees happen
  LocalAxisAdd,  // adds a rotation (Euler degrees) about the object's own axes
  WorldAxisAdd,  // adds a rotation (Euler degrees) about the parent space's axes
  Punch,         // swings about the start value and comes back to it
};

struct TransformTweenSetup {
  TweenProperty property = TweenProperty::Position;
  TweenPath path = TweenPath::Linear;
  // A position or scale (xyz), a rotation quaternion as (x, y, z, w), Euler
  // degrees (xyz), or the punch vector (a position or scale offset, or
  // Euler degrees for a rotation).
  glm::vec4 endValue{0.0f};
  float duration = 0.0f;
  // Punches only: swings per second, or, when swingCount is above 0, the
  // swings over the whole duration whatever its length; and how far each
  // swing back goes past the start, relative to the swing out.
  int vibrato = 10;
  int swingCount = 0;
  float elasticity = 1.0f;
};

class TweenManager {
 public:
  explicit TweenManager(World& world);
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // The frame's tween step.
  void Update();
  // Kills every tween, completing them first when `complete`. Tweens started
  // by the completion callbacks live on.
  void KillAll(bool complete);
  // Kills every tween whose target is `target`; returns how many.
  int Kill(GameObject& target, bool complete = false);
  // Tweens alive, paused and waiting ones included. A tween whose target has
  // been destroyed counts until the next tween step (or a look through its
  // handle) notices.
  int ActiveCount() const { return activeCount_; }

  Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
           float duration);
  Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
           const glm::vec2& endValue, float duration);
  Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
           const glm::vec3& endValue, float duration);
  Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
           const glm::vec4& endValue, float duration);
  Tween To(std::function<glm::quat()> getter, std::function<void(glm::quat)> setter,
           const glm::quat& endValue, float duration);
  // The common entry of the transform shortcuts (see TweenShortcuts.h): a
  // tween of `object`'s transform, with `object` as its target.
  Tween StartTransformTween(GameObject& object, const TransformTweenSetup& setup);

 private:
  friend class Tween;

  static constexpr std::uint32_t kChunkShift = 8;
  static constexpr std::uint32_t kChunkSize = 1u << kChunkShift;

  enum class SlotState : std::uint8_t { Free, Active, Dead };

  template <typename T>
  struct Accessors {
    std::function<T()> get;
    std::function<void(T)> set;
  };
  // The value a custom tween reads and writes; empty for transform tweens.
  using CustomAccessors =
      std::variant<std::monostate, Accessors<float>, Accessors<glm::vec2>, Accessors<glm::vec3>,
                   Accessors<glm::vec4>, Accessors<glm::quat>>;

  struct Slot {
    std::uint32_t generation = 1;
    SlotState state = SlotState::Free;
    bool paused = false;
    bool started = false;
    bool realTime = false;
    bool relative = false;
    bool hasTarget = false;
    bool isTransform = false;
    Ease ease = Ease::OutQuad;
    LoopType loopType = LoopType::Restart;
    TweenProperty property = TweenProperty::Position;
    TweenPath path = TweenPath::Linear;
    int loops = 1;  // -1: endless
    int punchSwings = 2;
    float elasticity = 1.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    std::int64_t completedLoops = 0;
    double delayElapsed = 0.0;
    double position = 0.0;  // seconds into the current loop
    std::uint64_t bornSweep = 0;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    Handle<GameObject> target;    // for Kill(target) and the liveness check
    Handle<GameObject> owner;     // the object whose transform a transform tween writes
    Handle<Component> component;  // with hasComponent: the component whose value it writes
    bool hasComponent = false;
    // With hasWritten: the component the accessors read and write through,
    // watched even when the tween is tied to another target afterwards.
    Handle<Component> written;
    bool hasWritten = false;

    // What the tween writes to, or through, is gone: it must stop untouched.
    bool TargetGone() const {
      return (hasTarget && !target) || (isTransform && !owner) || (hasComponent && !component) ||
             (hasWritten && !written);
    }
    CustomAccessors custom;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
  };

  // Holds off the release of dead slots while user code may be running.
  class CallScope {
   public:
    explicit CallScope(TweenManager& manager) : manager_(manager) { ++manager_.callDepth_; }
    ~CallScope() {
      if (--manager_.callDepth_ == 0) manager_.FlushReleases();
    }
    CallScope(const CallScope&) = delete;
    CallScope& operator=(const CallScope&) = delete;

   private:
    TweenManager& manager_;
  };

  Slot& SlotAt(std::uint32_t index) {
    return (*chunks_[index >> kChunkShift])[index & (kChunkSize - 1)];
  }
  // The slot of a live tween, or null. Kills a tween whose target is gone.
  Slot* Find(std::uint32_t index, std::uint32_t generation);
  std::uint32_t Acquire();
  Tween HandleTo(std::uint32_t index);
  template <typename T>
  Tween AddCustom(std::function<T()> getter, std::function<void(T)> setter, const glm::vec4& end,
                  float duration);

  void Step(std::uint32_t index, Slot& slot, double delta);
  // Reads the start value. False when the tween died doing it.
  bool Begin(std::uint32_t index, Slot& slot);
  // Moves the play head; true when the last loop has ended.
  static bool Advance(Slot& slot, double delta);
  // Writes the value at eased progress `eased`. False when the tween died.
  bool Apply(std::uint32_t index, Slot& slot, float eased);
  void WriteTransform(Transform& transform, const Slot& slot, float eased);
  // Calls OnUpdate; false when the tween died in it.
  bool NotifyUpdate(Slot& slot);
  void CompleteSlot(std::uint32_t index, Slot& slot);
  // Kills, then calls OnComplete.
  void Finish(std::uint32_t index, Slot& slot);
  void KillSlot(std::uint32_t index, Slot& slot);
  // Kills the tween when its target is gone; true when it did.
  bool KillIfTargetGone(std::uint32_t index, Slot& slot);
  void FlushReleases();

  // Entry points for the handles.
  void KillTween(std::uint32_t index, std::uint32_t generation);
  void CompleteTween(std::uint32_t index, std::uint32_t generation);

  World* world_;
  std::shared_ptr<detail::TweenLink> link_;
  std::vector<std::unique_ptr<std::array<Slot, kChunkSize>>> chunks_;
  std::uint32_t slotCount_ = 0;
  std::vector<std::uint32_t> freeSlots_;
  std::vector<std::uint32_t> pendingRelease_;
  int activeCount_ = 0;
  int callDepth_ = 0;
  bool flushing_ = false;
  bool updating_ = false;
  // Bumped by every pass over the slots; a tween born during a pass is left
  // alone by it.
  std::uint64_t sweep_ = 0;
};

}  // namespace engine
