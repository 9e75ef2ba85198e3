// The developer panel: typed numbers reach the save, other text does not,
// and the panel outlives the scene it was made in.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/input/Input.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/player/ToolControl.h"

namespace game::level_test {
namespace {

class ToolPanel : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    root = world.Service<engine::Templates>().Instantiate("UI/ToolPanel");
    ASSERT_NE(root, nullptr);
    tool = root->GetComponent<ToolControl>();
    ASSERT_NE(tool, nullptr);
    world.Frame();
  }
  // Taps the field and presses the keys one a frame.
  void Type(engine::InputField& field, const std::vector<std::string>& keys) {
    field.ActivateInputField();
    engine::Input& input = world.Service<engine::Input>();
    for (const std::string& key : keys) {
      input.PressKey(key);
      world.Frame();
      input.ReleaseKey(key);
      world.Frame();
    }
  }

  engine::GameObject* root = nullptr;
  ToolControl* tool = nullptr;
};

TEST_F(ToolPanel, OkWritesTheTypedNumbersIntoTheSave) {
  tool->openBtn->onClick.Invoke();
  ASSERT_TRUE(tool->goPanel->activeInHierarchy());
  data->gameData.cash = 10;
  data->gameData.gold = 20;
  const std::int32_t completed = data->completedLevelsThisSession;
  Type(*tool->cashInput, {"4", "keypad 2", "x", "0", "backspace", "5"});
  Type(*tool->levelInput, {"7"});
  // Typing goes to the field that has the focus only.
  EXPECT_EQ(tool->cashInput->text(), "425");
  EXPECT_EQ(tool->levelInput->text(), "7");
  EXPECT_EQ(tool->goldInput->text(), "");

  tool->okBtn->onClick.Invoke();
  EXPECT_EQ(data->gameData.cash, 425);
  EXPECT_EQ(data->gameData.gold, 20) << "an empty field leaves its value";
  EXPECT_EQ(data->gameData.level, 7);
  EXPECT_EQ(data->completedLevelsThisSession, completed + 1);
}

TEST_F(ToolPanel, AFieldThatIsNoNumberChangesNothing) {
  data->gameData.gold = 20;
  tool->goldInput->SetText("-");
  tool->cashInput->SetText("4-2");
  const std::int32_t cash = data->gameData.cash;
  tool->okBtn->onClick.Invoke();
  EXPECT_EQ(data->gameData.gold, 20);
  EXPECT_EQ(data->gameData.cash, cash);
}

TEST_F(ToolPanel, LivesAcrossSceneChanges) {
  EXPECT_EQ(root->GetScene(), &world.PersistentScene());
}

}  // namespace
}  // namespace game::level_test
