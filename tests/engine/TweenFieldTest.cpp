#include <gtest/gtest.h>

#include <memory>

#include "engine/core/World.h"
#include "engine/tween/FieldTween.h"
#include "engine/tween/TweenManager.h"
#include "support/ExpectNear.h"

namespace engine {
namespace {

using testing_support::ExpectNear;

constexpr float kFieldEps = 1e-4f;

class Lamp : public Component {
  ENGINE_COMPONENT(Lamp)
  float intensity = 0.0f;
  glm::vec2 flicker{0.0f};
};

class SignalLamp : public Lamp {
  ENGINE_COMPONENT(SignalLamp)
  glm::vec3 offset{0.0f};
  glm::vec4 tint{0.0f, 0.0f, 0.0f, 1.0f};
};

// A world stepping 0.1 s a frame, with a lamp on an object.
class FieldTweens : public ::testing::Test {
 protected:
  World world{std::make_unique<VirtualClock>(0.1)};
  GameObject& object = world.CreateObject("lamp");
  SignalLamp& lamp = object.AddComponent<SignalLamp>();

  // Every field tween of the lamp, each counting the values it writes.
  void StartAll(int& writes) {
    const auto count = [&writes] { ++writes; };
    TweenField(lamp, &SignalLamp::intensity, 10.0f, 1.0f).SetEase(Ease::Linear).OnUpdate(count);
    TweenField(lamp, &Lamp::flicker, glm::vec2(1.0f), 1.0f).OnUpdate(count);
    TweenField(lamp, &SignalLamp::offset, glm::vec3(2.0f), 1.0f).OnUpdate(count);
    // Paused when its target goes: dropped all the same.
    TweenField(lamp, &SignalLamp::tint, glm::vec4(1.0f), 1.0f).OnUpdate(count).Pause();
  }
};

TEST_F(FieldTweens, MembersOfTheComponentAndItsBaseReachTheirEndValues) {
  lamp.offset = {1.0f, 0.0f, 0.0f};
  TweenField(lamp, &SignalLamp::intensity, 10.0f, 1.0f).SetEase(Ease::Linear);
  TweenField(lamp, &Lamp::flicker, glm::vec2(4.0f, -4.0f), 1.0f).SetEase(Ease::Linear);
  TweenField(lamp, &SignalLamp::offset, glm::vec3(3.0f, 2.0f, 0.0f), 1.0f).SetEase(Ease::Linear);
  const Tween fade = TweenField(lamp, &SignalLamp::tint, glm::vec4(1.0f, 0.5f, 0.0f, 0.0f), 1.0f)
                         .SetEase(Ease::Linear);
  world.Frames(5);
  EXPECT_NEAR(lamp.intensity, 5.0f, kFieldEps);
  EXPECT_NEAR(lamp.flicker.x, 2.0f, kFieldEps);
  EXPECT_NEAR(lamp.flicker.y, -2.0f, kFieldEps);
  ExpectNear(lamp.offset, {2.0f, 1.0f, 0.0f});
  EXPECT_NEAR(lamp.tint.w, 0.5f, kFieldEps);
  EXPECT_TRUE(fade.IsActive());
  world.Frames(5);
  EXPECT_EQ(lamp.intensity, 10.0f);
  EXPECT_EQ(lamp.offset, glm::vec3(3.0f, 2.0f, 0.0f));
  EXPECT_EQ(lamp.tint, glm::vec4(1.0f, 0.5f, 0.0f, 0.0f));
  EXPECT_FALSE(fade.IsActive());
  EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

TEST_F(FieldTweens, KillByObjectFindsThem) {
  TweenField(lamp, &SignalLamp::intensity, 10, 1.0f);
  TweenField(lamp, &SignalLamp::offset, glm::vec3(1.0f), 1.0f);
  world.Frame();
  EXPECT_EQ(world.Tweens().Kill(object, true), 2);
  EXPECT_EQ(lamp.intensity, 10.0f);
  EXPECT_EQ(lamp.offset, glm::vec3(1.0f));
}

// The three ways the lamp goes while its tweens run: each must stop them
// all at once, with nothing written through the dead component (the
// sanitizer build turns any such write into a failure).
TEST_F(FieldTweens, DestroyingTheComponentItsObjectOrItsSceneKillsThemMidTween) {
  enum class Ending { DestroyComponent, DestroyObject, UnloadScene };
  for (const Ending ending :
       {Ending::DestroyComponent, Ending::DestroyObject, Ending::UnloadScene}) {
    SCOPED_TRACE(static_cast<int>(ending));
    World w{std::make_unique<VirtualClock>(0.1)};
    Scene& main = w.GetActiveScene();
    Scene& level = w.CreateScene("Level");
    w.SetActiveScene(level);
    GameObject& o = w.CreateObject("lamp");
    w.SetActiveScene(main);
    auto& l = o.AddComponent<SignalLamp>();
    const Handle<GameObject> objectHandle(&o);
    int writes = 0;
    const auto count = [&writes] { ++writes; };
    const Tween tweens[] = {
        TweenField(l, &SignalLamp::intensity, 10.0f, 1.0f).OnUpdate(count),
        TweenField(l, &Lamp::flicker, glm::vec2(1.0f), 1.0f).OnUpdate(count),
        TweenField(l, &SignalLamp::offset, glm::vec3(2.0f), 1.0f).OnUpdate(count),
        TweenField(l, &SignalLamp::tint, glm::vec4(1.0f), 1.0f).OnUpdate(count).Pause(),
    };
    w.Frames(3);
    EXPECT_EQ(writes, 9);
    switch (ending) {
      case Ending::DestroyComponent:
        w.Destroy(l);
        w.Frame();  // the component goes at the end of this frame
        break;
      case Ending::DestroyObject:
        w.Destroy(o);
        w.Frame();
        break;
      case Ending::UnloadScene:
        ASSERT_TRUE(w.UnloadScene(level));
        break;
    }
    const int writesBefore = writes;
    w.Frames(20);
    EXPECT_EQ(writes, writesBefore);
    for (const Tween& t : tweens) EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(w.Tweens().ActiveCount(), 0);
    EXPECT_EQ(static_cast<bool>(objectHandle), ending == Ending::DestroyComponent);
    for (const Tween& t : tweens) t.Complete();  // dead handles: no-ops
    EXPECT_EQ(writes, writesBefore);
  }
}

// A field tween tied afterwards to something else still stops when the
// component it writes goes: its accessors must never reach a freed one.
TEST_F(FieldTweens, TiedToAnotherComponentTheyStillStopWhenTheirOwnGoes) {
  GameObject& holder = world.CreateObject("holder");
  auto& other = holder.AddComponent<Lamp>();
  const Tween tween = TweenField(lamp, &SignalLamp::intensity, 10.0f, 1.0f)
                          .SetTarget(static_cast<Component&>(other));
  world.Frame();
  ASSERT_TRUE(tween.IsActive());
  world.Destroy(lamp);
  world.Frame();
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(world.Tweens().ActiveCount(), 0);
}

TEST_F(FieldTweens, AnotherComponentGoingLeavesThemRunning) {
  auto& spare = object.AddComponent<Lamp>();
  int writes = 0;
  StartAll(writes);
  world.Frame();
  world.Destroy(spare);
  world.Frames(2);
  EXPECT_EQ(writes, 9);
  EXPECT_EQ(world.Tweens().ActiveCount(), 4);
}

}  // namespace
}  // namespace engine
