/*
 * Drives the weapon crosshairs and the hit marker with a virtual clock and a fake camera, and
 * checks where the lines stand, how they are coloured and how the marker fades. The fixture puts
 * the camera and a soldier record into the world, and a test changes those inputs, lets frames
 * pass and reads the widget back. Widgets are built while inactive, so a test sets the hand and
 * the view first and activates the widget last. Times are exact because the world moves only by
 * the frames a test asks for.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/LayerConfig.h"
#include "game/data/DataController.h"
#include "game/weapons/CrosshairControl.h"
#include "support/UiCanvas.h"
#include "tests/game/WeaponTestSupport.h"

namespace game {
namespace {

using testing::FakeCamera;

class Crosshairs : public ::testing::Test {
 protected:
  Crosshairs() {
    world.CreateObject("LayerConfig").AddComponent<LayerConfig>();
    FightLinks::Of(world).camera.Set(camera);
    // The saved soldiers without a save file: the controller never starts.
    engine::GameObject& data = world.CreateObject("DataController");
    // The order matters: the component joins an inactive object and is disabled before the object
    // becomes active, so activation finds nothing to start. The test can then fill in the data by
    // hand.
    data.SetActive(false);
    dataController = &data.AddComponent<DataController>();
    dataController->SetEnabled(false);
    data.SetActive(true);
    dataController->gameData.SoldierInGameDatas.resize(1);
    dataController->gameData.soldierEquipedID = 0;
    SetHandStability(100);
  }

  void SetHandStability(int value) {
    dataController->gameData.SoldierInGameDatas[0].soldierStat.handStability = value;
  }

  // A widget of four lines under the canvas, made inactive.
  template <typename W>
  W& MakeWidget() {
    engine::GameObject& o = world.CreateObject("Widget");
    // Inactive until the caller switches it on, so that activation finds the four line images
    // already assigned.
    o.SetActive(false);
    o.GetTransform().SetParent(&canvas.GetTransform(), false);
    o.AddComponent<engine::RectTransform>();
    W& w = o.AddComponent<W>();
    for (auto* line : {&w.crosshairTopLineImg, &w.crosshairBotLineImg, &w.crosshairLeftLineImg,
                       &w.crosshairRightLineImg}) {
      engine::GameObject& l = world.CreateObject("Line");
      l.GetTransform().SetParent(&o.GetTransform(), false);
      l.AddComponent<engine::RectTransform>();
      *line = &l.AddComponent<engine::Image>();
    }
    return w;
  }
  static glm::vec2 At(const engine::Handle<engine::Image>& line) {
    return line->GetGameObject().GetComponent<engine::RectTransform>()->anchoredPosition();
  }
  // Rounds to whole frames, so 0.3 s is 30 frames and a quotient just below a whole number does
  // not lose one.
  void Seconds(double s) { world.Frames(static_cast<int>(std::lround(s / 0.01))); }

  engine::World world{std::make_unique<engine::VirtualClock>(0.01)};
  std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>();
  DataController* dataController = nullptr;
  // Built from the world, so it must stay declared after it: members are initialised in order of
  // declaration.
  engine::GameObject& canvas = testing_support::MakeCanvas(world);
};

TEST_F(Crosshairs, OpenWiderForAnUnsteadyHandAndSpreadWithTheView) {
  // The settled spread fits the same formula with the view's 4 in place of 20: 150 x 4 / 100 = 6
  // and 150 x 4 / 50 = 12.
  struct Case {
    int handStability;
    float openingWidth;  // 150 x 20 / hand stability
    float spreadAtFourDegrees;
  };
  for (const Case& c : std::vector<Case>{{100, 30.0f, 6.0f}, {50, 60.0f, 12.0f}}) {
    SCOPED_TRACE(c.handStability);
    SetHandStability(c.handStability);
    camera->stability = 4.0f;
    SMGCrossHair& w = MakeWidget<SMGCrossHair>();
    w.GetGameObject().SetActive(true);
    EXPECT_FLOAT_EQ(At(w.crosshairRightLineImg).x, c.openingWidth);
    EXPECT_FLOAT_EQ(At(w.crosshairTopLineImg).y, c.openingWidth);
    EXPECT_FLOAT_EQ(At(w.crosshairLeftLineImg).x, -c.openingWidth);
    Seconds(0.3);
    EXPECT_TRUE(w.isStart);
    EXPECT_LT(At(w.crosshairRightLineImg).x, c.openingWidth);
    Seconds(0.3);
    EXPECT_FALSE(w.isStart);
    EXPECT_NEAR(At(w.crosshairRightLineImg).x, c.spreadAtFourDegrees, 1e-4f);
    EXPECT_NEAR(At(w.crosshairBotLineImg).y, -c.spreadAtFourDegrees, 1e-4f);
    // Removes this case's widget so that the next one runs alone.
    world.Destroy(w.GetGameObject());
  }
}

TEST_F(Crosshairs, AKickIsNotRestartedByAShotWhileItRuns) {
  SMGCrossHair& w = MakeWidget<SMGCrossHair>();
  w.GetGameObject().SetActive(true);
  Seconds(0.6);
  w.Shoot();
  Seconds(0.03);
  const float midway = w.offset;
  ASSERT_GT(midway, 0.0f);
  ASSERT_LT(midway, 10.0f);
  w.Shoot();
  Seconds(0.01);
  EXPECT_GT(w.offset, midway);
  // Had the second shot restarted the kick, it would be just 0.04 s old here, an age at which the
  // first kick was still pushing the lines out.
  Seconds(0.03);  // 0.07 s after the first shot: its kick is over
  EXPECT_FLOAT_EQ(w.offset, 0.0f);
  EXPECT_NEAR(At(w.crosshairRightLineImg).x, 0.0f, 1e-4f);
  w.Shoot();
  Seconds(0.03);
  EXPECT_GT(w.offset, 0.0f) << "the next kick starts once the last is over";
  EXPECT_GT(At(w.crosshairRightLineImg).x, 0.0f) << "and pushes the lines out";
}

TEST_F(Crosshairs, TurnGreenOnlyOnSomethingShootable) {
  struct Case {
    const char* what;
    std::uint32_t underRay;
    glm::vec4 colour;
  };
  const glm::vec4 green{0, 1, 0, 1}, white{1, 1, 1, 1};
  ShotgunCrosshair& w = MakeWidget<ShotgunCrosshair>();
  w.GetGameObject().SetActive(true);
  for (const Case& c : std::vector<Case>{{"an enemy", GameLayers::Mask(GameLayers::Enemy), green},
                                         {"a wall", GameLayers::Mask(GameLayers::Obstacle), white},
                                         {"the sky", 0u, white}}) {
    SCOPED_TRACE(c.what);
    camera->underRay = c.underRay;
    // One frame is enough for the colour to follow what lies under the ray.
    world.Frame();
    EXPECT_EQ(w.crosshairTopLineImg->color(), c.colour);
    EXPECT_EQ(w.crosshairRightLineImg->color(), c.colour);
  }
}

TEST_F(Crosshairs, TheHitMarkerFadesHalfASecondAfterTheLastHit) {
  engine::GameObject& o = world.CreateObject("Control");
  // Kept inactive until the marker is assigned; after activation the control must also be the one
  // found through FightLinks.
  o.SetActive(false);
  auto& control = o.AddComponent<CrosshairControl>();
  engine::GameObject& marker = world.CreateObject("HitMarker");
  marker.GetTransform().SetParent(&canvas.GetTransform(), false);
  auto& group = marker.AddComponent<engine::CanvasGroup>();
  control.hitCrosshairImg = &group;
  o.SetActive(true);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f) << "hidden until the first hit";
  ASSERT_EQ(FightLinks::Of(world).crosshairs.Get(), &control);

  control.GetHitCrosshair();
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  Seconds(0.3);
  control.GetHitCrosshair();
  Seconds(0.45);  // 0.75 s after the first hit, 0.45 s after the last
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
  Seconds(0.3);
  // Now 0.75 s after the last hit, so the fade is under way; at 1.05 s it must be complete.
  EXPECT_GT(group.alpha, 0.0f);
  EXPECT_LT(group.alpha, 1.0f);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
}

}  // namespace
}  // namespace game
