/*
 * Runs scene loads on a virtual clock of sixty frames a second and checks what the loading screen
 * shows, which messages go out and when. The fixture builds a small panel, two empty scene files
 * and a listener; each test requests a load and steps frames until a message is heard or the panel
 * closes. Two time bases matter: the bar fills in unscaled time, while the waits around the
 * announcement use scaled time.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/World.h"
#include "engine/resources/TextAssets.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/MessageManager.h"
#include "game/mission/SceneController.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// Logs each message with the unscaled time at which it arrived; the two vectors grow together, so
// equal indexes belong to the same message.
struct Heard : IMessageHandle {
  explicit Heard(const engine::World& w) : world(&w) {}
  void Handle(const Message& m) override {
    log.push_back(ToString(m.type));
    at.push_back(world->GetTime().unscaledTime);
  }
  const engine::World* world;
  std::vector<std::string> log;
  std::vector<double> at;
};

class Loading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is shared by the whole process, so it is remembered here and restored in TearDown.
    previous = engine::TextAssets::Root();
    engine::TextAssets::SetRoot(content.path());
    std::filesystem::create_directories(content.path() / "Scenes");
    for (const char* name : {"MainMenu", "GamePlay"})
      std::ofstream(content.path() / "Scenes" / (std::string(name) + ".json"))
          << R"({ "roots": [] })";
    bus = &world.CreateObject("Bus").AddComponent<MessageManager>();
    auto& root = world.CreateObject("SceneController");
    auto& panel = root.CreateChild("LoadingPanel");
    auto& percent = panel.CreateChild("Percent").AddComponent<engine::Text>();
    auto& fill = panel.CreateChild("Fill").AddComponent<engine::Image>();
    // Hidden before the controller is added, so a visible panel later can only come from a load.
    panel.SetActive(false);
    scenes = &root.AddComponent<SceneController>();
    scenes->loadingPanel = &panel;
    scenes->processTxt = &percent;
    scenes->fillImg = &fill;
    world.Frame();
    bus->AddSubcriber(VellMessageType::OnFirstTime, &heard);
    bus->AddSubcriber(VellMessageType::OnSceneLoaded, &heard);
  }
  void TearDown() override { engine::TextAssets::SetRoot(previous); }
  bool PanelShown() const { return scenes->loadingPanel->activeSelf(); }
  std::string Percent() const { return scenes->processTxt->text(); }
  // The limit keeps a condition that never changes from hanging the run; the caller's next check
  // then fails instead.
  void RunWhile(const std::function<bool()>& condition, int limit = 100000) {
    for (int i = 0; i < limit && condition(); ++i) world.Frame();
  }

  testing_support::TempFolder content{"mf-loading"};
  std::filesystem::path previous;
  engine::World world{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
  MessageManager* bus = nullptr;
  SceneController* scenes = nullptr;
  // Declared after the world because it is built from it.
  Heard heard{world};
};

TEST_F(Loading, TheStartUpLoadFillsForEightSecondsAndAnnouncesTheFirstTime) {
  EXPECT_EQ(ISceneLoader::Current(), scenes);
  const double start = world.GetTime().unscaledTime;
  // The last argument, false here, selects the long first fill and the extra OnFirstTime message.
  scenes->LoadScene("GamePlay", "Mission_loading", true, false);
  EXPECT_TRUE(scenes->isLoading);
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(Percent(), "0%");
  RunWhile([&] { return heard.log.empty(); });
  EXPECT_EQ(heard.log, (std::vector<std::string>{"OnFirstTime", "OnSceneLoaded"}));
  EXPECT_EQ(heard.at[0], heard.at[1]) << "one right after the other";
  EXPECT_NEAR(heard.at[1] - start, 8.1, 0.15) << "eight seconds of fill and a tenth of a second";
  EXPECT_EQ(Percent(), "99%") << "80 steps leave the bar short of full";
  EXPECT_EQ(world.GetActiveScene().GetName(), "GamePlay");
  EXPECT_TRUE(PanelShown());
  // Scaled time from here on, since the panel's closing delay is game time.
  const double announced = world.GetTime().time;
  RunWhile([&] { return PanelShown(); });
  EXPECT_NEAR(world.GetTime().time - announced, 0.5, 0.02);
  EXPECT_FALSE(scenes->isLoading);
}

TEST_F(Loading, LaterLoadsFillForOneSecondAndOnlyAnnounceTheLoad) {
  scenes->LoadScene("MainMenu", "Main_menu_loading", true, true);
  RunWhile([&] { return heard.log.empty(); });
  EXPECT_EQ(heard.log, (std::vector<std::string>{"OnSceneLoaded"}));
  EXPECT_EQ(Percent(), "91%") << "nine steps of the one-second fill";
  EXPECT_NEAR(scenes->fillImg->fillAmount(), 0.91f, 0.005f);
}

TEST_F(Loading, ASecondRequestIsDroppedButItsPermissionCounts) {
  scenes->LoadScene("GamePlay", "Mission_loading", true, true);
  scenes->LoadScene("MainMenu", "Main_menu_loading", false, true);
  // The first request gave permission with true; the dropped one still overwrites it with false.
  EXPECT_FALSE(scenes->allowLoadingDeactivation);
  RunWhile([&] { return heard.log.empty(); });
  EXPECT_EQ(world.GetActiveScene().GetName(), "GamePlay") << "only the first load ran";
  EXPECT_EQ(heard.log.size(), 1u);
  // Far longer than the half second after which a permitted panel closes.
  world.RunFor(3.0);
  EXPECT_TRUE(PanelShown()) << "the screen waits for the scene to say it is ready";
  scenes->allowLoadingDeactivation = true;
  world.RunFor(0.6);
  EXPECT_FALSE(PanelShown());
}

TEST_F(Loading, TheFillRunsInRealTimeTheLastWaitsInGameTime) {
  scenes->LoadScene("MainMenu", "Main_menu_loading", true, true);
  world.SetTimeScale(0.0f);
  // 120 frames at 60 a second give 2 s, twice the one-second fill, so only the scaled wait can
  // hold back the message.
  world.Frames(120);  // two real seconds at a time scale of 0
  EXPECT_EQ(Percent(), "91%") << "the fill has run";
  EXPECT_TRUE(heard.log.empty()) << "the tenth-of-a-second wait in game time has not";
  world.SetTimeScale(1.0f);
  RunWhile([&] { return heard.log.empty(); });
  EXPECT_EQ(heard.log.size(), 1u);
}

}  // namespace
}  // namespace game
