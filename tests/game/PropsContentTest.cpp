// The prop templates as a mission places them: each loads, its receivers
// sit on colliders the player's bullets reach, and each reacts to a hit.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerConfig.h"
#include "game/data/DataController.h"
#include "game/props/Barrels.h"
#include "game/props/Car.h"
#include "game/props/Pickups.h"
#include "tests/game/PropsTestSupport.h"

namespace game {
namespace {

// Counts the explosions that reach it.
class BlastRecorder : public engine::Component, public ITakeDameExplosion {
  ENGINE_COMPONENT(BlastRecorder)
  int blasts = 0;
  void TakeDamageExplosion(const glm::vec3&, std::int32_t, float) override { ++blasts; }
};

class PropsContentTest : public props_test::PropsFixture {
 protected:
  // Returns a reference, so a template that fails to load is reported and an empty object takes
  // its place. The position is set after parenting and is a world position: a helmet placed at y
  // 1.9 under a head at 1.7 sits 0.2 above it.
  engine::GameObject& Place(const std::string& path, const glm::vec3& at,
                            engine::GameObject* parent = nullptr) {
    engine::GameObject* prop = range.world.Service<engine::Templates>().Instantiate(path, parent);
    EXPECT_NE(prop, nullptr) << path;
    if (!prop) return range.world.CreateObject("Missing");
    prop->GetTransform().SetPosition(at);
    return *prop;
  }
  // Searches inactive children too, so parts that a prop keeps switched off are found. The root
  // must hold a T, since the result is dereferenced.
  template <typename T>
  T& Find(engine::GameObject& root) {
    T* found = root.GetComponentInChildren<T>(true);
    EXPECT_NE(found, nullptr);
    return *found;
  }
};

TEST_F(PropsContentTest, EveryPropTakesBulletsOnALayerTheShotsReach) {
  // The mask comes from a default LayerConfig, so a change to its defaults can fail this test
  // without any template changing.
  const std::uint32_t shootMask = LayerConfig{}.shootMask;
  for (const char* path : {"Prop/Car", "Prop/FuelBarrel", "Prop/GasBarrel", "Prop/PoisonBarrel",
                           "Prop/KeyCrate", "Prop/Balloon", "Prop/Helmet"}) {
    SCOPED_TRACE(path);
    const engine::GameObject* prop = range.world.Service<engine::Templates>().Load(path);
    ASSERT_NE(prop, nullptr);
    EXPECT_TRUE(range.world.Service<engine::Templates>().Problems().empty());
    std::vector<ITakeDameBullet*> receivers;
    prop->GetComponentsInChildren(receivers, true);
    // Without this, an empty list would let the loop below pass with nothing checked.
    ASSERT_FALSE(receivers.empty());
    for (ITakeDameBullet* receiver : receivers) {
      // The receiver is known only by its interface, so a cast across to Component is needed to
      // reach the object that holds it.
      const engine::GameObject& holder =
          dynamic_cast<engine::Component*>(receiver)->GetGameObject();
      SCOPED_TRACE(holder.GetName());
      EXPECT_NE(holder.GetComponent<engine::Collider>(), nullptr);
      EXPECT_NE(GameLayers::Mask(holder.GetLayer()) & shootMask, 0u);
    }
  }
}

TEST_F(PropsContentTest, TheCarHoldsTogetherUntilItBlowsUpThenSmokes) {
  engine::GameObject& root = Place("Prop/Car", {0, 0, 10});
  range.Frames(1);
  auto& car = Find<Car>(root);
  auto& health = Find<CarHealth>(root);
  // Guards the loops over the parts, which would pass on an empty list.
  ASSERT_GE(car.rigidbodies.size(), 5u);
  for (const auto& part : car.rigidbodies) EXPECT_TRUE(part->isKinematic());
  EXPECT_EQ(health.health, health.totalHealth);
  auto& body = Find<CarBodySensor>(root);
  Shoot(body, 10);
  EXPECT_TRUE(health.healthBar->activeSelf()) << "the bar shows on the first hit";
  // A full bar's worth of damage after the first hit is more than enough to kill, and still gives
  // a single explosion.
  Shoot(body, health.totalHealth);
  EXPECT_TRUE(health.isDead);
  EXPECT_EQ(Spawned("Effect/BigExplosion"), 1);
  for (const auto& part : car.rigidbodies) EXPECT_FALSE(part->isKinematic());
  EXPECT_TRUE(root.FindChild("Smoke")->activeSelf());
  EXPECT_FALSE(health.fireEffect->activeSelf());
}

// The barrels stand apart and are shot in turn. The recorder is 1 m from the gas barrel and 9 m
// from the fuel barrel along x, and the poison barrel is 20 m further back.
TEST_F(PropsContentTest, BarrelsBreakOpenTheirOwnWay) {
  engine::GameObject& fuelRoot = Place("Prop/FuelBarrel", {-4, 0, 10});
  engine::GameObject& gasRoot = Place("Prop/GasBarrel", {4, 0, 10});
  engine::GameObject& poisonRoot = Place("Prop/PoisonBarrel", {0, 0, 30});
  auto& nearby = range.world.CreateObject("Nearby");
  nearby.GetTransform().SetPosition({5, 0.5f, 10});
  nearby.SetLayer(GameLayers::Prop);
  nearby.AddComponent<engine::BoxCollider>(glm::vec3(0.5f));
  auto& blasts = nearby.AddComponent<BlastRecorder>();
  range.Frames(1);
  range.Sync();

  auto& fuel = Find<FuelBarrel>(fuelRoot);
  Shoot(fuel, 100, 50);
  EXPECT_TRUE(fuel.isDestruction);
  EXPECT_FALSE(fuel.originBarrel->activeInHierarchy());
  EXPECT_TRUE(fuel.destructionBarrel->activeInHierarchy());
  for (const auto& piece : fuel.rigidbodies) EXPECT_FALSE(piece->isKinematic());

  auto& gas = Find<GasBarrel>(gasRoot);
  // One shot of 10 does not blow it up but starts a slow countdown. The explosion must fall
  // between 29 s and 31.5 s after the shot, and by 29 s the flame is already on.
  Shoot(gas, 10);
  range.RunFor(29.0);
  EXPECT_FALSE(gas.isDestruction);
  EXPECT_TRUE(gas.goFlameBurn->activeSelf()) << "nearly empty, it burns";
  // Later compared with the new count, since the fuel barrel broke earlier and may have reached
  // the recorder too.
  const int before = blasts.blasts;
  range.RunFor(2.5);
  EXPECT_TRUE(gas.isDestruction);
  EXPECT_GT(blasts.blasts, before) << "its explosion reaches what stands next to it";
  EXPECT_TRUE(gasRoot.FindChild("Wreck")->activeSelf());

  auto& poison = Find<PoisonBarrel>(poisonRoot);
  const engine::GameObject* cloudTemplate =
      range.world.Service<engine::Templates>().Load("Effect/PoisonCloud");
  ASSERT_NE(cloudTemplate, nullptr);
  EXPECT_NE(cloudTemplate->GetComponent<PoisonCloud>(), nullptr) << "the cloud poisons";
  Shoot(poison, 60);
  EXPECT_TRUE(poison.isDestruction);
  EXPECT_EQ(Spawned("Effect/PoisonCloud"), 1);
  // Height is read before any frame has run since the shot; 10.5 s later less than half of it may
  // remain.
  const float fullHeight = poison.renderer->GetTransform().localScale().y;
  range.RunFor(10.5);
  EXPECT_LT(poison.renderer->GetTransform().localScale().y, fullHeight * 0.5f) << "it sags";
}

TEST_F(PropsContentTest, AKeyCrateRestsWhereItIsPlacedUntilShotOrDropped) {
  auto& data = range.world.CreateObject("Data").AddComponent<DataController>();
  engine::GameObject& ground = range.world.CreateObject("Ground");
  ground.GetTransform().SetPosition({0, -0.1f, 0});
  // A box 0.2 thick centred at y -0.1 has its top at y 0, exactly where the first crate is placed.
  ground.AddComponent<engine::BoxCollider>(glm::vec3(40, 0.2f, 40));
  engine::GameObject& onGround = Place("Prop/KeyCrate", {0, 0, 10});
  // This crate starts 2 m above the ground with no ledge built under it, so it must hold its place
  // without support until Drop is run.
  engine::GameObject& onLedge = Place("Prop/KeyCrate", {3, 2, 10});
  onLedge.GetComponent<KeyCrateControl>()->id = 1;
  range.Frames(1);
  range.Sync();
  const std::int32_t keys = data.gameData.key;
  range.RunFor(1.0);
  auto& resting = Find<KeyCrate>(onGround);
  auto& high = Find<KeyCrate>(onLedge);
  EXPECT_FALSE(resting.isBreak) << "standing on the ground does not break it";
  EXPECT_FALSE(high.isBreak) << "nor does it fall off its ledge by itself";
  EXPECT_EQ(data.gameData.key, keys);

  EXPECT_EQ(Shoot(resting, 5), 0);
  EXPECT_TRUE(resting.isBreak);
  EXPECT_FALSE(resting.goCrate->activeSelf());
  EXPECT_TRUE(resting.goBreakFx->activeSelf());
  for (const auto& piece : resting.cratePartRbs) {
    EXPECT_TRUE(piece->GetGameObject().activeInHierarchy());
    EXPECT_EQ(piece->GetGameObject().GetParent(), nullptr) << "pieces come loose";
  }
  EXPECT_EQ(data.gameData.key, keys + 1);

  // Drop is called by name. From 2 m the fall takes about 0.64 s at normal gravity, well inside
  // the 2 s, and landing gives the second key.
  RunActions({{&high.GetGameObject(), "Drop"}});
  range.RunFor(2.0);
  EXPECT_TRUE(high.isBreak) << "it breaks where it lands";
  EXPECT_EQ(data.gameData.key, keys + 2);
}

TEST_F(PropsContentTest, ABalloonBurstsAndAHelmetRidesOnItsHeadUntilShot) {
  engine::GameObject& balloonRoot = Place("Prop/Balloon", {0, 3, 10});
  engine::GameObject& head = range.world.CreateObject("Head");
  head.GetTransform().SetPosition({2, 1.7f, 10});
  engine::GameObject& helmetRoot = Place("Prop/Helmet", {2, 1.9f, 10}, &head);
  range.Frames(1);
  auto& balloon = Find<Balloon>(balloonRoot);
  Shoot(balloon, 1);
  EXPECT_TRUE(balloon.isBreak);
  EXPECT_FALSE(balloon.goBalloon->activeSelf());

  auto& hat = Find<Hat>(helmetRoot);
  ASSERT_TRUE(hat.IsAttached());
  EXPECT_TRUE(hat.rb->isKinematic()) << "worn, it follows the head";
  // A body falling freely would drop more than a metre in half a second; staying within a
  // millimetre of 1.9 shows that gravity does not move the helmet.
  range.RunFor(0.5);
  EXPECT_NEAR(helmetRoot.GetTransform().position().y, 1.9f, 1e-3f);
  Shoot(hat, 50);
  EXPECT_FALSE(hat.IsAttached());
  EXPECT_FALSE(hat.rb->isKinematic());
}

}  // namespace
}  // namespace game
