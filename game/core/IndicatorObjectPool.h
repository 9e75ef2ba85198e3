#pragma once
// Fixed-size pools of target indicators, one for the marks drawn over targets
// on the screen and one for the arrows at its edge pointing to targets off
// it. Each is reached through its static current(), the one created last in
// the running world.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"
#include "game/core/TargetIndicator.h"

namespace game {

class IndicatorObjectPool : public engine::Component {
 public:
  // The indicator to copy.
  engine::Handle<TargetIndicator> pooledObject;
  // Copies made in advance, when the pool first runs.
  std::int32_t pooledAmount = 1;
  // A request with every copy in use makes one more.
  bool willGrow = true;
  // Every copy, in the order they were made.
  std::vector<engine::Handle<TargetIndicator>> pooledObjects;

  template <typename F>
  static void Describe(F& f) {
    f.Add("pooledObject", &IndicatorObjectPool::pooledObject);
    f.Add("pooledAmount", &IndicatorObjectPool::pooledAmount);
    f.Add("willGrow", &IndicatorObjectPool::willGrow);
  }

  // The first copy not in use; with all in use a new one when willGrow, else
  // nullptr. A copy handed out stays idle until the caller activates it.
  TargetIndicator* GetPooledObject();
  // Hides every copy.
  void DeactivateAllPooledObjects();

 protected:
  void OnStart() override;

 private:
  // A new copy under this object, hidden; nullptr without a template.
  TargetIndicator* MakeCopy();
};

// The marks over targets on the screen.
class OnScreenObjectPool : public IndicatorObjectPool {
  ENGINE_COMPONENT(OnScreenObjectPool)
  static OnScreenObjectPool* current() { return RegisteredInCurrentWorld<OnScreenObjectPool>(); }

 protected:
  void OnCreate() override { Register<OnScreenObjectPool>(GetWorld(), this); }
};

// The arrows at the screen's edge pointing to targets off it.
class OffScreenObjectPool : public IndicatorObjectPool {
  ENGINE_COMPONENT(OffScreenObjectPool)
  static OffScreenObjectPool* current() { return RegisteredInCurrentWorld<OffScreenObjectPool>(); }

 protected:
  void OnCreate() override { Register<OffScreenObjectPool>(GetWorld(), this); }
};

}  // namespace game
