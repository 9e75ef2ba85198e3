// The enemy bodies as the mission's catalogue hands them out: built from
// their content templates, each knows its kind, takes a head shot and falls.

#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "game/data/ResourceHelper.h"
#include "game/enemies/BaseEnemyController.h"
#include "game/enemies/TrainingTarget.h"

namespace game {
namespace {

class TrainingTargetContentTest : public level_test::MissionTest {};

TEST_F(TrainingTargetContentTest, TheCatalogueGivesEachKindATargetThatKnowsItsKind) {
  // The list is filled before the catalogue is asked for a body. It holds four soldiers, a black
  // soldier and an officer but no tank, which is what the null check at the end rests on.
  auto& helper = world.CreateObject("ResourceHelper").AddComponent<ResourceHelper>();
  helper.enemyModel = {"Enemy/Soldier1", "Enemy/Soldier2",     "Enemy/Soldier3",
                       "Enemy/Soldier4", "Enemy/BlackSoldier", "Enemy/Officer"};
  IEnemyFactory* catalogue = MissionLinks::Of(world).enemyFactory.Get();
  ASSERT_NE(catalogue, nullptr) << "the catalogue plugs itself in";
  EnemyBase* officer = catalogue->GetEnemyModel(EnemyType::Officer);
  ASSERT_NE(officer, nullptr);
  // The cast gives null for any other kind of enemy, so the assertion below stops the test before
  // the members are used.
  auto* target = dynamic_cast<BaseEnemyController*>(officer);
  ASSERT_NE(target, nullptr) << "an officer is a soldier";
  EXPECT_EQ(target->currentType, EnemyType::Officer);
  // The fourth argument is the health: the 300 given here is the 300 read back on the next line.
  target->Init(4, MoveType::Walk, false, 300, WeaponType::SMG, 10, 1.0f);
  EXPECT_EQ(target->enemyHealth->health, 300);
  const auto& parts = target->animatorController->bodyPartControls;
  ASSERT_GE(parts.size(), 2u);
  EXPECT_EQ(parts[1]->boneType, BoneType::Head);
  EXPECT_EQ(parts[1]->GetGameObject().GetLayer(), GameLayers::Enemy);
  EXPECT_TRUE(parts[1]->rb->isKinematic()) << "alive, the body follows the animation";
  EXPECT_NE(target->animatorController->animator->GetController(), nullptr);
  std::int32_t remain = -1;
  // A head hit counts double. 200 on this part takes 400 from 300 and kills, where a plain 200
  // would leave 100.
  parts[1]->TakeDamageBullet({}, {}, {0, 0, 1}, 200, 1000, remain);
  EXPECT_TRUE(target->enemyHealth->isDead) << "400 on the head";
  EXPECT_EQ(catalogue->GetEnemyModel(EnemyType::Tank), nullptr) << "no entry for tanks here";
}

TEST_F(TrainingTargetContentTest, TheTrainingTargetStillStandsInWhereAMissionNamesIt) {
  auto& helper = world.CreateObject("ResourceHelper").AddComponent<ResourceHelper>();
  helper.enemyModel = {"Enemy/TrainingTarget"};
  EnemyBase* body = MissionLinks::Of(world).enemyFactory->GetEnemyModel(EnemyType::Soldier1);
  // The only path listed is the training target's, so asking for Soldier1 yields this class.
  auto* target = dynamic_cast<TrainingTarget*>(body);
  ASSERT_NE(target, nullptr);
  target->Init(1, MoveType::Walk, false, 100, WeaponType::SMG, 10, 1.0f);
  std::int32_t remain = -1;
  // 50 doubled on the head is exactly the 100 health given above, so this also shows that reaching
  // zero is enough to die.
  target->animatorController->bodyPartControls[1]->TakeDamageBullet({}, {}, {0, 0, 1}, 50, 1000,
                                                                    remain);
  EXPECT_TRUE(target->enemyHealth->isDead) << "100 on the head";
}

}  // namespace
}  // namespace game
