/*
 * Writes two templates as JSON into a temporary content folder and loads them through the template
 * service, checking that authored field values reach the components. The first is only loaded and
 * read as a template; the second is instantiated, because its pools have to be live to be looked
 * up and to fill. Component types are registered and the content root is set before the first
 * load, which needs both to resolve names and paths.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "game/GameComponents.h"
#include "game/core/IndicatorObjectPool.h"
#include "game/core/SelfDespawning.h"
#include "game/core/SmartPool.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// Effects and HUD panels are authored as templates: every field the pools
// and the self-despawning components offer must be settable by name.
TEST(PoolTemplates, TemplatesSetThePoolsAndTheSelfDespawningComponentsByName) {
  RegisterGameComponents();
  // Declared before the world, so the folder outlives the world that reads from it.
  testing_support::TempFolder content("mf-pooltpl");
  std::filesystem::create_directories(content / "Fx");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is loaded. Animator is null and rb is the name of a child, which covers an empty
  // reference and one resolved by name.
  std::ofstream(content.path() / "Fx" / "Flash.json") << R"({"name": "Flash", "components": [
    {"type": "AutoDeactiveAfterDelay", "fields": {"delay": 0.3}},
    {"type": "AutoDespawnAfterFinishAnimation",
     "fields": {"delay": 1.5, "animationName": "Blast", "PlayOnAwake": true, "Animator": null}},
    {"type": "AutoDespawnParticle", "fields": {"isGotParrent": true}},
    {"type": "AutoDeactiveParticle", "fields": {"isGotParrent": true}},
    {"type": "AutoDestroy"}, {"type": "Rotate"},
    {"type": "InstantiteSpawTemplates", "fields": {"item": "Assets/Fx/Blood.json"}},
    {"type": "DropObject", "fields": {"rb": "Body"}}],
   "children": [{"name": "Body", "components": [{"type": "Rigidbody"}]}]})";
  std::ofstream(content.path() / "Fx" / "Hud.json") << R"({"name": "Hud", "components": [
    {"type": "SmartPool"},
    {"type": "OnScreenObjectPool",
     "fields": {"pooledObject": "Mark", "pooledAmount": 4, "willGrow": false}},
    {"type": "OffScreenObjectPool", "fields": {"pooledObject": "Mark"}}],
   "children": [{"name": "Mark", "active": false, "components": [{"type": "TargetIndicator"}]}]})";
  engine::World world{std::make_unique<engine::VirtualClock>(0.1)};
  engine::World::Scope scope{world};
  world.Service<engine::ContentFolder>().SetRoot(content.path());
  auto& templates = world.Service<engine::Templates>();

  const engine::GameObject* flash = templates.Load("Fx/Flash");
  ASSERT_NE(flash, nullptr);
  EXPECT_TRUE(templates.Problems().empty()) << ::testing::PrintToString(templates.Problems());
  EXPECT_FLOAT_EQ(flash->GetComponent<AutoDeactiveAfterDelay>()->delay, 0.3f);
  const auto* animation = flash->GetComponent<AutoDespawnAfterFinishAnimation>();
  EXPECT_FLOAT_EQ(animation->delay, 1.5f);
  EXPECT_EQ(animation->animationName, "Blast");
  EXPECT_TRUE(animation->PlayOnAwake);
  EXPECT_TRUE(flash->GetComponent<AutoDespawnParticle>()->isGotParrent);
  EXPECT_TRUE(flash->GetComponent<AutoDeactiveParticle>()->isGotParrent);
  EXPECT_NE(flash->GetComponent<AutoDestroy>(), nullptr);
  EXPECT_NE(flash->GetComponent<Rotate>(), nullptr);
  EXPECT_EQ(flash->GetComponent<InstantiteSpawTemplates>()->item, "Assets/Fx/Blood.json");
  // The name Body has become a pointer to the Rigidbody on that child, not to the child itself.
  EXPECT_EQ(flash->GetComponent<DropObject>()->rb.Get(),
            flash->FindChild("Body")->GetComponent<engine::Rigidbody>());

  engine::GameObject* hud = templates.Instantiate("Fx/Hud");
  ASSERT_NE(hud, nullptr);
  EXPECT_TRUE(templates.Problems().empty()) << ::testing::PrintToString(templates.Problems());
  // Both this lookup and the one for the on-screen pool already answer before any frame has run.
  EXPECT_EQ(Korvane::Tools::SmartPool::Instance(), hud->GetComponent<Korvane::Tools::SmartPool>());
  auto* onScreen = OnScreenObjectPool::current();
  ASSERT_EQ(onScreen, hud->GetComponent<OnScreenObjectPool>());
  EXPECT_EQ(onScreen->pooledAmount, 4);
  EXPECT_FALSE(onScreen->willGrow);
  // A pointer left on the template's own Mark would tie this pool to an object outside its HUD.
  EXPECT_EQ(&onScreen->pooledObject->GetGameObject(), hud->FindChild("Mark")) << "the copy's own";
  // The pools are counted after a frame: four copies from the authored amount, and one where
  // pooledAmount was left out.
  world.Frame();
  EXPECT_EQ(onScreen->pooledObjects.size(), 4u);
  EXPECT_EQ(OffScreenObjectPool::current()->pooledObjects.size(), 1u) << "one copy by default";
}

}  // namespace
}  // namespace game
