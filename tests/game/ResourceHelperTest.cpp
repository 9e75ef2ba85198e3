/*
 * Checks ResourceHelper by asking it for effects, bullets, grenades and enemy parts in a small
 * world whose clock is stepped by hand. ResourceHelperWorld holds the world, a SmartPool and the
 * catalogue; one fixture on top of it uses a temporary folder of tiny templates, the other the
 * content under MF_CONTENT_DIR. Both fill the catalogue lists in their constructors, because the
 * helper does its pre-warming in the first frame that runs. Where an object came from is decided
 * by pointer: a pooled copy leads back to its pool's template, which is compared with the one
 * Templates loads for the path. Tests that depend on pre-warming step the world themselves, the
 * others ask a helper that has not run yet.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <array>
#include <fstream>
#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "game/GameComponents.h"
#include "game/core/SelfDespawning.h"
#include "game/core/SmartPool.h"
#include "game/data/ResourceHelper.h"
#include "game/enemies/EnemyBaseWeaponControl.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using Korvane::Tools::PoolIdentify;
using Korvane::Tools::SmartPool;

// The effect kinds in their numeric order, as content names their templates.
constexpr std::array<const char*, 17> kEffectNames{"SMGMuzzleFlash",
                                                   "ShotGunMuzzleFlash",
                                                   "SniperMuzzleFlash",
                                                   "MachinegunMuzzleFlash",
                                                   "RocketMuzzleFlash",
                                                   "MetalImpact",
                                                   "WoodImpact",
                                                   "StoneImpact",
                                                   "SoilImpact",
                                                   "PoisonBarretImpact",
                                                   "Blood",
                                                   "BloodExplosion",
                                                   "BigExplosion",
                                                   "GrenadeExplosion",
                                                   "RocketExplosion",
                                                   "PoisonCloud",
                                                   "PressurisedSteam"};

// Counts the captured lines of any level but Info, so errors count as well as warnings and
// harmless progress lines do not disturb the tests that expect an exact number.
int Warnings(const engine::LogCapture& log) {
  int n = 0;
  for (const engine::LogLine& line : log.Lines())
    if (line.level != engine::LogLevel::Info) ++n;
  return n;
}

// Frames of 0.1 s; a SmartPool and the catalogue in one scene.
class ResourceHelperWorld {
 public:
  // The body runs after the member initialisers below, so the world and both components already
  // exist here. What matters is that the registration comes before the first template is loaded,
  // since templates name their components by type.
  ResourceHelperWorld() { RegisterGameComponents(); }

  // Runs frames while the object stays active, at most `limit`.
  int FramesUntilInactive(const engine::GameObject& object, int limit = 200) {
    int frames = 0;
    // The result is a frame count, 0 for an object that is already inactive. Reaching `limit`
    // means either that it is still active or that it ended on the very last frame, so a caller
    // that wants proof of an end must test for less than `limit`.
    while (object.activeSelf() && frames < limit) {
      world.Frame();
      ++frames;
    }
    return frames;
  }
  // The tests compare the returned pointer, relying on Templates to give the same object for the
  // same path. The call itself loads the template, so it must not be used before a check that
  // something is not cached yet.
  const engine::GameObject* Proto(const std::string& path) {
    return world.Service<engine::Templates>().Load(path);
  }
  // The template the pool that made `copy` copies; nullptr when no pool made it.
  static const engine::GameObject* MadeFrom(const engine::GameObject& copy) {
    // Two things can be absent: the PoolIdentify mark, on an object made without a pool, and the
    // pool the mark refers to. Both give nullptr instead of a dereference.
    const auto* id = copy.GetComponent<PoolIdentify>();
    return id && id->pool.Get() ? id->pool.Get()->Template() : nullptr;
  }

  // The declaration order matters. The scope needs the world, and the pool and helper are created
  // inside it; on destruction the scope ends before the world does. Each frame advances the clock
  // by 0.1 s, so 50 frames are five seconds.
  engine::World world{std::make_unique<engine::VirtualClock>(0.1)};
  engine::World::Scope scope{world};
  // Only references are kept here and for the helper: the world owns the objects, so a test must
  // not destroy either of them and then go on using the member.
  SmartPool& pool = world.CreateObject("SmartPool").AddComponent<SmartPool>();
  ResourceHelper& helper = world.CreateObject("ResourceHelper").AddComponent<ResourceHelper>();
};

// A small content folder of its own, so that each template's kind is plain.
class ResourceHelperTest : public ::testing::Test, public ResourceHelperWorld {
 protected:
  // The base class has built the world and `content` has made its folder by the time this body
  // runs. The files are written and the root is set before any frame, so the first load already
  // finds them.
  ResourceHelperTest() {
    std::filesystem::create_directories(content / "Fx");
    Write("Fx/Spark", R"({"name": "Spark", "components": [
        {"type": "AutoDeactiveAfterDelay", "fields": {"delay": 0.5}}]})");
    Write("Fx/Smoke", R"({"name": "Smoke"})");
    Write("Fx/TracerA", R"({"name": "TracerA"})");
    Write("Fx/TracerB", R"({"name": "TracerB"})");
    Write("Fx/Grenade", R"({"name": "Grenade"})");
    Write("Fx/Body", R"({"name": "Body"})");
    Write("Fx/Gun", R"({"name": "Gun"})");
    engine::TextAssets::SetRoot(content.path());
    helper.effects = {"Fx/Spark", "Fx/Smoke"};
    // A list position is the numeric value of the kind. SMG finds TracerA at 0 and ShotGun TracerB
    // at 1; Sniper meets the empty entry at 2 and Machinegun the name of a file that is not
    // written at 3. The failing requests further down depend on these two slots and on the
    // shortness of the other lists.
    helper.bullets = {"Fx/TracerA", "Fx/TracerB", "", "Fx/Missing"};
    helper.grenade = "Fx/Grenade";
    helper.enemyModel = {"Fx/Body"};
    helper.enemyWeapons = {"Fx/Gun"};
  }
  // `path` has no extension, just as the catalogue names it. The folder must exist already,
  // because a stream does not create one. The stream is a temporary, so the file is flushed and
  // closed when the statement ends.
  void Write(const std::string& path, const char* text) {
    std::ofstream(content.path() / (path + ".json")) << text;
  }

  testing_support::TempFolder content{"mf-resh"};
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
};

TEST_F(ResourceHelperTest, AnEffectComesFromItsPoolAndIsReusedOnceItHasEnded) {
  engine::GameObject* first = helper.GetEffect(EffectType::SMGMuzzleFlash, {1, 2, 3}, turned);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(MadeFrom(*first), Proto("Fx/Spark"));
  EXPECT_EQ(first->GetTransform().position(), glm::vec3(1, 2, 3));
  // Spark carries a delay of 0.5 s, which at 0.1 s a frame makes five frames.
  EXPECT_EQ(FramesUntilInactive(*first), 5);
  engine::GameObject* second = helper.GetEffect(EffectType::SMGMuzzleFlash, {4, 0, 0}, turned);
  // Getting the same pointer back shows that the ended copy was reused. The checks that follow
  // make sure the reuse switched it on again and moved it, so that nothing of the first request is
  // left over.
  EXPECT_EQ(second, first);
  EXPECT_TRUE(second->activeSelf());
  EXPECT_EQ(second->GetTransform().position(), glm::vec3(4, 0, 0));
  // The second kind is the second template.
  engine::GameObject* other = helper.GetEffect(EffectType::ShotGunMuzzleFlash, {0, 0, 0}, turned);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(MadeFrom(*other), Proto("Fx/Smoke"));
}

TEST_F(ResourceHelperTest, AnEffectGivenAParentIsPlacedInTheWorldThenAttached) {
  engine::GameObject& parent = world.CreateObject("Gun");
  parent.GetTransform().SetPosition({10, 0, 0});
  engine::GameObject* effect =
      helper.GetEffect(EffectType::SMGMuzzleFlash, parent, {12, 1, 0}, turned);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->GetParent(), &parent);
  // The parent stands at x = 10, so an effect asked for at x = 12 must end up with an offset of 2.
  // Had the place been taken as local to the parent, x would read 22 here.
  EXPECT_NEAR(effect->GetTransform().position().x, 12.0f, 1e-4f);
  EXPECT_NEAR(effect->GetTransform().position().y, 1.0f, 1e-4f);
  // It moves with its parent from now on.
  parent.GetTransform().SetPosition({20, 0, 0});
  // The offset of 2 is kept: 20 + 2 = 22.
  EXPECT_NEAR(effect->GetTransform().position().x, 22.0f, 1e-4f);
}

TEST_F(ResourceHelperTest, ABulletIsFoundByWeaponKindOrPositionAndPlaced) {
  engine::GameObject* byKind = helper.GetBullet(WeaponType::ShotGun);
  ASSERT_NE(byKind, nullptr);
  EXPECT_EQ(MadeFrom(*byKind), Proto("Fx/TracerB"));
  // The overload without a place must put the copy at the origin with no rotation, whatever pose
  // its template or an earlier use had.
  EXPECT_EQ(byKind->GetTransform().position(), glm::vec3(0));
  EXPECT_EQ(byKind->GetTransform().rotation(), glm::identity<glm::quat>());

  engine::GameObject* byIndex = helper.GetBullet(0);
  ASSERT_NE(byIndex, nullptr);
  EXPECT_EQ(MadeFrom(*byIndex), Proto("Fx/TracerA"));

  engine::GameObject* placed = helper.GetBullet(WeaponType::SMG, {0, 5, 9}, turned);
  ASSERT_NE(placed, nullptr);
  EXPECT_NE(placed, byIndex);  // the first copy is still in flight
  EXPECT_EQ(MadeFrom(*placed), Proto("Fx/TracerA"));
  EXPECT_EQ(placed->GetTransform().position(), glm::vec3(0, 5, 9));
  // For two unit quaternions a dot product of 1 means the same rotation, and the tolerance allows
  // for rounding. The check is also strict about sign: the negated quaternion turns things the
  // same way but would give -1.
  EXPECT_NEAR(glm::dot(placed->GetTransform().rotation(), turned), 1.0f, 1e-5f);
}

TEST_F(ResourceHelperTest, AGrenadeIsSpawnedUnderAParentOrAtAPlace) {
  engine::GameObject& hand = world.CreateObject("Hand");
  hand.GetTransform().SetPosition({3, 1, 0});
  engine::GameObject* held = helper.GetGrenade(hand);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->GetParent(), &hand);
  // No place is passed in, so the grenade sits exactly on its parent, at the hand's own position.
  EXPECT_EQ(held->GetTransform().position(), glm::vec3(3, 1, 0));
  EXPECT_EQ(MadeFrom(*held), Proto("Fx/Grenade"));

  engine::GameObject* thrown = helper.GetGrenade({0, 2, 7}, turned);
  ASSERT_NE(thrown, nullptr);
  // A copy parked in a pool is a child of the pool object, so a thrown grenade must be checked to
  // stand free of it.
  EXPECT_EQ(thrown->GetParent(), nullptr);
  EXPECT_EQ(thrown->GetTransform().position(), glm::vec3(0, 2, 7));
  EXPECT_EQ(MadeFrom(*thrown), Proto("Fx/Grenade"));
}

TEST_F(ResourceHelperTest, EnemyBodiesAndWeaponsAreNewObjectsNotPooledOnes) {
  // Taken before the requests so that the last line can show they added no pool. It is compared
  // with itself rather than with a fixed number, which keeps the test independent of what
  // pre-warming creates.
  const int pools = pool.PoolCount();
  engine::GameObject* a = helper.GetEnemyModel(EnemyType::Soldier1);
  engine::GameObject* b = helper.GetEnemyModel(EnemyType::Soldier1);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  // Without the mark the body belongs to no pool, so nothing parks it for reuse: whoever asked for
  // it has an object of its own.
  EXPECT_EQ(a->GetComponent<PoolIdentify>(), nullptr);
  EXPECT_EQ(a->GetTransform().position(), glm::vec3(0));
  engine::GameObject& hand = world.CreateObject("Hand");
  engine::GameObject* gun = helper.GetEnemyWeapon(WeaponType::SMG, hand);
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->GetParent(), &hand);
  EXPECT_EQ(gun->GetComponent<PoolIdentify>(), nullptr);
  EXPECT_EQ(pool.PoolCount(), pools);
}

// A wave's first body of a kind, or a weapon's first tracer, must not read
// and build its template in the middle of the fight.
TEST_F(ResourceHelperTest, FirstRunBuildsEveryCataloguedTemplateAhead) {
  // IsCached only looks, where Load would build the template and make the second half of the test
  // pass by itself.
  const engine::Templates& templates = world.Service<engine::Templates>();
  for (const char* path : {"Fx/Body", "Fx/Gun", "Fx/TracerA", "Fx/TracerB", "Fx/Grenade"})
    EXPECT_FALSE(templates.IsCached(path)) << path;
  // One frame must be enough for the whole catalogue. The bullet list also has an empty and a
  // missing entry, and these must not keep the remaining templates from being built.
  world.Frame();
  for (const char* path :
       {"Fx/Body", "Fx/Gun", "Fx/TracerA", "Fx/TracerB", "Fx/Grenade", "Fx/Spark", "Fx/Smoke"})
    EXPECT_TRUE(templates.IsCached(path)) << path;
}

// Each request that cannot be met gives nothing and one log line.
struct Unmet {
  // Serves as the test's name too, once its spaces are replaced, so each text has to be different
  // from the others.
  const char* what;
  // A plain function pointer, so the lambdas below cannot capture; everything they use comes in as
  // an argument. `parent` is passed to every request, and those that place their object freely
  // ignore it.
  engine::GameObject* (*request)(ResourceHelper&, engine::GameObject& parent);
};

// Building on ResourceHelperTest gives each case a fresh world and catalogue, so a request may
// change the helper's lists without touching the next case.
class ResourceHelperUnmet : public ResourceHelperTest,
                            public ::testing::WithParamInterface<Unmet> {};

TEST_P(ResourceHelperUnmet, GivesNothingWithOneLogLine) {
  world.Frame();  // the pre-warming has had its say
  engine::GameObject& parent = world.CreateObject("Parent");
  engine::LogCapture log;
  EXPECT_EQ(GetParam().request(helper, parent), nullptr);
  // Exactly one line, at whatever step the request fails. A second message from a caller, on top
  // of one already logged further down, would make this 2.
  EXPECT_EQ(Warnings(log), 1) << ::testing::PrintToString(log.Texts());
}

INSTANTIATE_TEST_SUITE_P(
    ResourceHelper, ResourceHelperUnmet,
    ::testing::Values(
        Unmet{"effect past the end",
              [](ResourceHelper& h, engine::GameObject&) {
                // The last effect kind, 16, against a list of two entries.
                return h.GetEffect(EffectType::PressurisedSteam, {0, 0, 0},
                                   glm::identity<glm::quat>());
              }},
        Unmet{"negative effect",
              [](ResourceHelper& h, engine::GameObject& p) {
                // An index check needs a lower bound as well as an upper one, since a cast can
                // bring in a value that is no enumerator. This case goes through the overload with
                // a parent, the one above through the overload without.
                return h.GetEffect(static_cast<EffectType>(-1), p, {0, 0, 0},
                                   glm::identity<glm::quat>());
              }},
        Unmet{"bullet past the end",
              [](ResourceHelper& h, engine::GameObject&) { return h.GetBullet(9); }},
        Unmet{"negative bullet",
              [](ResourceHelper& h, engine::GameObject&) { return h.GetBullet(-1); }},
        Unmet{
            "empty bullet entry",
            [](ResourceHelper& h, engine::GameObject&) { return h.GetBullet(WeaponType::Sniper); }},
        Unmet{"missing bullet file",
              [](ResourceHelper& h, engine::GameObject&) {
                return h.GetBullet(WeaponType::Machinegun, {0, 0, 0}, glm::identity<glm::quat>());
              }},
        Unmet{"enemy body past the end",
              [](ResourceHelper& h, engine::GameObject&) {
                // The list has a single body, for Soldier1 at position 0, so any later kind runs
                // past its end.
                return h.GetEnemyModel(EnemyType::Tank);
              }},
        Unmet{"enemy weapon past the end",
              [](ResourceHelper& h, engine::GameObject& p) {
                return h.GetEnemyWeapon(WeaponType::Rocket, p);
              }},
        Unmet{"no grenade under a parent",
              [](ResourceHelper& h, engine::GameObject& p) {
                // Cleared after the first frame has already built the grenade's template. The
                // request must therefore go by the path as it is now, not by what was pre-warmed.
                h.grenade.clear();
                return h.GetGrenade(p);
              }},
        Unmet{"missing grenade file",
              [](ResourceHelper& h, engine::GameObject&) {
                // A path set this late has not been pre-warmed either, so the missing file is
                // first met by the request itself.
                h.grenade = "Fx/Nothing";
                return h.GetGrenade({0, 0, 0}, glm::identity<glm::quat>());
              }}),
    [](const ::testing::TestParamInfo<Unmet>& param) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, so "effect
      // past the end" becomes "effect_past_the_end".
      std::string name = param.param.what;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

// The shipped content: every effect kind, in order, on the mission scene's
// catalogue.
class ResourceHelperContent : public ::testing::Test, public ResourceHelperWorld {
 protected:
  // kEffectNames is in enum order, so pushing the names in turn puts each path at the index of its
  // kind. The other lists stay empty: pre-warming in this fixture touches effects only, unless a
  // test adds more.
  ResourceHelperContent() {
    engine::TextAssets::SetRoot(MF_CONTENT_DIR);
    for (const char* name : kEffectNames) helper.effects.push_back(std::string("Effect/") + name);
  }
};

TEST_F(ResourceHelperContent, FirstRunParksTheMuzzleFlashesAndPlaysTheImpactsOutOfSight) {
  // Filling the catalogue creates no pool; the pools counted later come from the frame that
  // follows.
  EXPECT_EQ(pool.PoolCount(), 0);
  world.Frame();
  for (EffectType flash : {EffectType::SMGMuzzleFlash, EffectType::ShotGunMuzzleFlash,
                           EffectType::MachinegunMuzzleFlash}) {
    // Pools are looked up by template object, not by path, which works because Proto gives the
    // same object that the helper spawned from.
    const auto* p = pool.FindPool(*Proto(helper.effects[static_cast<int>(flash)]));
    ASSERT_NE(p, nullptr) << kEffectNames[static_cast<int>(flash)];
    ASSERT_EQ(p->inactive.size(), 1u);
    const engine::GameObject* parked = p->inactive.front().Get();
    EXPECT_FALSE(parked->activeSelf());
    EXPECT_EQ(parked->GetParent(), &pool.GetGameObject());
  }
  // This flash is not made ahead. Proto loads its template here, but a loaded template has no pool
  // until something is spawned from it.
  EXPECT_EQ(pool.FindPool(*Proto("Effect/SniperMuzzleFlash")), nullptr);
  // Each impact's pool is filled; one copy of each plays, the rest wait.
  for (EffectType impact : {EffectType::MetalImpact, EffectType::WoodImpact, EffectType::SoilImpact,
                            EffectType::StoneImpact}) {
    const auto* p = pool.FindPool(*Proto(helper.effects[static_cast<int>(impact)]));
    ASSERT_NE(p, nullptr) << kEffectNames[static_cast<int>(impact)];
    // One copy fewer than the pool was filled with, because that one is playing. Blood below is
    // filled but not played, so its full number is waiting.
    EXPECT_EQ(p->inactive.size(), static_cast<size_t>(ResourceHelper::kCrowdedCopies - 1));
  }
  const auto* blood = pool.FindPool(*Proto(helper.effects[static_cast<int>(EffectType::Blood)]));
  ASSERT_NE(blood, nullptr);
  EXPECT_EQ(blood->inactive.size(), static_cast<size_t>(ResourceHelper::kCrowdedCopies));
  std::vector<engine::GameObject*> impacts;
  const engine::GameObject& parking = pool.GetGameObject();
  // The copies being played are still children of the pool object, next to the parked ones, so
  // being active is what tells them apart. Exactly four are expected, one for each impact kind.
  for (int i = 0; i < parking.ChildCount(); ++i)
    if (engine::GameObject* copy = parking.GetChild(i); copy->activeSelf()) impacts.push_back(copy);
  ASSERT_EQ(impacts.size(), 4u);
  for (engine::GameObject* impact : impacts) {
    EXPECT_TRUE(impact->activeSelf());
    EXPECT_EQ(impact->GetTransform().position(), glm::vec3(0, 1000, 0));
  }
  // They end by themselves and are parked.
  world.Frames(50);
  for (engine::GameObject* impact : impacts) {
    EXPECT_FALSE(impact->activeSelf()) << impact->GetName();
    EXPECT_EQ(impact->GetParent(), &pool.GetGameObject());
  }
  // Three muzzle flashes, four impacts and the blood make eight. Checked after the 50 frames, it
  // also shows that playing the impacts to their end created no further pool.
  EXPECT_EQ(pool.PoolCount(), 8);
}

TEST_F(ResourceHelperContent, EveryAuthoredTemplateLoadsCleanlyAndEndsByItself) {
  std::vector<std::string> paths = engine::TextAssets::List("Effect");
  // The folder must hold as many templates as there are kinds, so an effect added to the content
  // without a kind, or the reverse, shows up here.
  EXPECT_EQ(paths.size(), kEffectNames.size());
  const std::vector<std::string> bullets = engine::TextAssets::List("Bullet");
  EXPECT_GE(bullets.size(), 6u);
  paths.insert(paths.end(), bullets.begin(), bullets.end());
  world.Frame();
  auto& templates = world.Service<engine::Templates>();
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const engine::GameObject* proto = templates.Load(path);
    ASSERT_NE(proto, nullptr);
    EXPECT_TRUE(templates.Problems().empty()) << ::testing::PrintToString(templates.Problems());
    // Spawned straight from the pool rather than through the helper, because the bullets in the
    // list are not in this fixture's catalogue.
    engine::GameObject* copy = pool.Spawn(proto, {0, 50, 0}, glm::identity<glm::quat>());
    ASSERT_NE(copy, nullptr);
    // Ten seconds at most: nothing that a pool hands out may linger, but for
    // the poison cloud, which poisons for a minute (and its start delay and
    // fade) before it goes back by itself.
    const int limit = path == "Effect/PoisonCloud" ? 700 : 100;
    // FramesUntilInactive returns `limit` when it gives up, hence the strict comparison. At 0.1 s
    // a frame, 700 frames are 70 seconds and 100 are ten.
    EXPECT_LT(FramesUntilInactive(*copy, limit), limit);
    // Being switched off is not enough: the copy must also be back under the pool object, where it
    // can be handed out again.
    EXPECT_EQ(copy->GetParent(), &pool.GetGameObject());
  }
}

// A grenade taken into a hand comes at scale one (as every copy a pool puts
// under a parent does), so its template must not carry its size on its root:
// the ball in the soldier's hand stays grenade-sized.
TEST_F(ResourceHelperContent, AGrenadeTakenIntoAHandKeepsItsSize) {
  helper.grenade = "Bullet/Grenade";
  world.Frame();
  engine::GameObject& hand = world.CreateObject("Hand");
  engine::GameObject* grenade = helper.GetGrenade(hand);
  ASSERT_NE(grenade, nullptr);
  const auto* ball = grenade->GetComponentInChildren<engine::MeshRenderer>();
  ASSERT_NE(ball, nullptr);
  // The world scale multiplies the scales of all ancestors, so it shows the size as drawn,
  // whichever level of the template holds it. Limits on both sides catch a ball blown up to full
  // scale as well as one shrunk to almost nothing.
  const glm::vec3 size = ball->GetTransform().lossyScale();
  EXPECT_LT(std::max({size.x, size.y, size.z}), 0.2f);
  EXPECT_GT(std::min({size.x, size.y, size.z}), 0.05f);
}

// The bodies a mission's waves will spawn are made while it loads: created,
// switched off, and handed out in the fight instead of new copies.
TEST_F(ResourceHelperContent, ReservedBodiesAndTheirSoldiersWeaponsAreHandedOutFirst) {
  auto text = engine::TextAssets::LoadText("Scenes/GamePlay");
  ASSERT_TRUE(text);
  const engine::Json authored = engine::Json::parse(*text);
  for (const engine::Json& root : authored.at("roots"))
    if (root.contains("components"))
      for (const engine::Json& c : root.at("components"))
        if (c.at("type") == "ResourceHelper") {
          // Only the two enemy lists are taken from the scene; the effects stay as the fixture
          // filled them. The search looks at root objects alone, so the component has to sit on a
          // root.
          helper.enemyModel = c.at("fields").at("enemyModel").get<std::vector<std::string>>();
          helper.enemyWeapons = c.at("fields").at("enemyWeapons").get<std::vector<std::string>>();
        }
  ASSERT_FALSE(helper.enemyModel.empty());
  const std::vector<IEnemyFactory::Order> orders = {{EnemyType::Soldier1, WeaponType::ShotGun},
                                                    {EnemyType::Tank, WeaponType::SMG}};
  helper.ReserveEnemyModels(orders);
  EXPECT_EQ(helper.ReservedEnemyModels(EnemyType::Soldier1), 1);
  EXPECT_EQ(helper.ReservedEnemyModels(EnemyType::Tank), 1);
  // A tank's gun is its own: only the soldier's weapon is reserved.
  EXPECT_EQ(helper.ReservedEnemyWeapons(WeaponType::ShotGun), 1);
  EXPECT_EQ(helper.ReservedEnemyWeapons(WeaponType::SMG), 0);
  // Reserved objects wait as inactive roots of the scene, unlike parked pool copies, which are
  // children of the pool. Their pointers are remembered to recognise them when they are handed
  // out.
  std::vector<engine::GameObject*> parked;
  engine::Scene& scene = world.GetActiveScene();
  for (int i = 0; i < scene.RootCount(); ++i)
    if (engine::GameObject* root = scene.GetRoot(i); !root->activeSelf()) parked.push_back(root);
  // Two bodies and the soldier's shotgun; the tank adds no weapon.
  ASSERT_EQ(parked.size(), 3u);
  // The reserve has to outlast some frames, among them the first one with its pre-warming, without
  // being used up or switched on.
  world.Frames(3);

  engine::GameObject* soldier = helper.GetEnemyModel(EnemyType::Soldier1);
  ASSERT_NE(soldier, nullptr);
  EXPECT_NE(std::find(parked.begin(), parked.end(), soldier), parked.end());
  EXPECT_TRUE(soldier->activeSelf());
  EXPECT_EQ(helper.ReservedEnemyModels(EnemyType::Soldier1), 0);
  engine::GameObject& hand = world.CreateObject("Hand");
  hand.GetTransform().SetPosition(glm::vec3(3, 1, 2));
  engine::GameObject* gun = helper.GetEnemyWeapon(WeaponType::ShotGun, hand);
  ASSERT_NE(gun, nullptr);
  EXPECT_NE(std::find(parked.begin(), parked.end(), gun), parked.end());
  EXPECT_EQ(gun->GetParent(), &hand);
  EXPECT_TRUE(gun->activeInHierarchy());
  const engine::GameObject* gunProto =
      Proto(helper.enemyWeapons[static_cast<std::size_t>(WeaponType::ShotGun)]);
  // The hand stands away from the origin on purpose. Attaching the gun while keeping its world
  // position would shift the local one by the hand's (3, 1, 2); it must keep the offset written in
  // its template, as a new copy would.
  EXPECT_EQ(gun->GetTransform().localPosition(), gunProto->GetTransform().localPosition());
  // Once the reserve of a kind is spent, bodies are new copies again.
  engine::GameObject* another = helper.GetEnemyModel(EnemyType::Soldier1);
  ASSERT_NE(another, nullptr);
  EXPECT_EQ(std::find(parked.begin(), parked.end(), another), parked.end());
  // A reserved body destroyed before it is handed out is skipped.
  // (The tank was reserved last: it is the last parked root.)
  world.Destroy(*parked.back());
  world.Frame();
  // The count was 1 and nobody asked for a tank, so it falls to 0 only because destroyed bodies
  // are left out. The request after it must still give a body, now a new copy.
  EXPECT_EQ(helper.ReservedEnemyModels(EnemyType::Tank), 0);
  EXPECT_NE(helper.GetEnemyModel(EnemyType::Tank), nullptr);
}

TEST_F(ResourceHelperContent, TheMissionSceneCataloguesEachKindByItsOwnTemplate) {
  auto text = engine::TextAssets::LoadText("Scenes/GamePlay");
  ASSERT_TRUE(text);
  const engine::Json scene = engine::Json::parse(*text);
  // Points into `scene`, which therefore has to stay alive and unchanged for the rest of the test.
  const engine::Json* fields = nullptr;
  for (const engine::Json& root : scene.at("roots"))
    if (root.contains("components"))
      for (const engine::Json& c : root.at("components"))
        if (c.at("type") == "ResourceHelper") fields = &c.at("fields");
  ASSERT_NE(fields, nullptr);
  const engine::Json& effects = fields->at("effects");
  // Asserted rather than expected, because the loop below indexes the array up to this size.
  ASSERT_EQ(effects.size(), kEffectNames.size());
  for (std::size_t i = 0; i < kEffectNames.size(); ++i)
    EXPECT_EQ(effects[i], std::string("Effect/") + kEffectNames[i]);
  const engine::Json& bullets = fields->at("bullets");
  ASSERT_EQ(bullets.size(), 5u);  // one per weapon kind
  for (const engine::Json& bullet : bullets)
    EXPECT_NE(Proto(bullet.get<std::string>()), nullptr) << bullet;
  EXPECT_NE(Proto(fields->at("grenade").get<std::string>()), nullptr);
  const engine::Json& bodies = fields->at("enemyModel");
  ASSERT_EQ(bodies.size(), 8u);  // one per enemy kind
  for (const engine::Json& body : bodies) {
    const engine::GameObject* proto = Proto(body.get<std::string>());
    ASSERT_NE(proto, nullptr) << body;
    // Looked up on the root of the template itself, so the component may not be moved down to a
    // child.
    EXPECT_NE(proto->GetComponent<EnemyBase>(), nullptr) << body << " is an enemy";
  }
  // The weapons soldiers carry, by weapon kind; the shotgun fires pellets.
  const engine::Json& weapons = fields->at("enemyWeapons");
  // Asserted before the shotgun's entry is read by index at the end.
  ASSERT_GE(weapons.size(), 4u);
  for (const engine::Json& weapon : weapons) {
    const engine::GameObject* proto = Proto(weapon.get<std::string>());
    ASSERT_NE(proto, nullptr) << weapon;
    EXPECT_NE(proto->GetComponent<EnemyBaseWeaponControl>(), nullptr) << weapon;
  }
  EXPECT_NE(Proto(weapons[static_cast<int>(WeaponType::ShotGun)].get<std::string>())
                ->GetComponent<EnemyShotgunControl>(),
            nullptr);
}

}  // namespace
}  // namespace game
