/*
 * Builds a complete menu world for a test and offers the few steps needed to drive it. SetUp
 * writes a temporary content folder, starts the services and marks the one-off popups as done. A
 * test then adjusts flags and the save, calls MakeMenu and then Enter, because the menu has to
 * exist before the bus announces the scene. After Settle, Shown reports the open screens and Close
 * hides one, which lets the menu's queue continue; both find screens by object name among the
 * active objects of the scene.
 */
#pragma once
// A menu world: the bus, the save's owner, the pool, the texts, the screen
// manager and the main menu, over a copy of the game's tables, texts and
// menu templates plus stand-in screens (plain objects a test closes by
// hiding them).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LevelTestSupport.h"
#include "engine/locale/Localization.h"
#include "game/core/GameConstain.h"
#include "game/core/SmartPool.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/MainMenuUIManager.h"
#include "game/ui/UIManager.h"

namespace game::menu_test {

using level_test::FakeAnalytics;
using level_test::FakeAudio;
using level_test::FakeSceneLoader;

// The raw pointers own nothing: the world owns the objects. menu refers to the latest MakeMenu, so
// after a test destroys that object it must not be used until MakeMenu has run again.
class MenuTest : public ::testing::Test {
 protected:
  // The stand-in screens, each a template of that name.
  static constexpr const char* kScreens[] = {
      "Tutorial/UnlockShotGunTutorialCanvas", "Tutorial/UpdateWeaponTutorialCanvas",
      "Tutorial/StoreTutorialCanvas",         "Tutorial/BattlePassTutorialCanvas",
      "Tutorial/UpdateSoldierTutorialCanvas", "Menu/DailyReward",
      "Offer/oakhollow.endlessoffer",         "Menu/Panel"};

  void SetUp() override {
    const std::filesystem::path real = DefaultContentRoot();
    for (const char* folder : {"Data", "Localization", "UI"})
      std::filesystem::copy(real / folder, content / folder,
                            std::filesystem::copy_options::recursive);
    for (const char* screen : kScreens) {
      // The extension is appended, not replaced, because a name may contain a dot.
      // Offer/oakhollow.endlessoffer becomes oakhollow.endlessoffer.json, and stem() strips just
      // the last part, so the object is named oakhollow.endlessoffer, as Shown expects.
      const std::filesystem::path file = content / (std::string(screen) + ".json");
      std::filesystem::create_directories(file.parent_path());
      // The stream is a temporary that closes at the end of the statement, so the template is
      // fully written before the world is prepared.
      std::ofstream(file) << R"({"name": ")" << file.stem().string() << R"("})";
    }
    WorldSettings settings;
    settings.dataFolder = data.path();
    settings.contentRoot = content.path();
    PrepareWorld(world, std::move(settings));
    world.Service<engine::Localization>().Configure(GameLocalizationSettings());
    ISceneLoader::SetCurrent(world, &loader);
    bus = &world.CreateObject("Bus").AddComponent<MessageManager>();
    save = &world.CreateObject("DataController").AddComponent<DataController>();
    world.CreateObject("SmartPool").AddComponent<Korvane::Tools::SmartPool>();
    world.CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
    engine::GameObject& stand = world.CreateObject("StandIns");
    analytics = &stand.AddComponent<FakeAnalytics>();
    audio = &stand.AddComponent<FakeAudio>();
    ui = &world.CreateObject("UIManager").AddComponent<UIManager>();
    world.Frame();
    // Requests made during start-up are dropped, so a test can compare the whole list with what it
    // caused itself.
    loader.requests.clear();
    // Every one-off flag done: a test opens what it means to see.
    for (std::string_view flag :
         {GameConstain::UNLOCK_SHOTGUN_TUT, GameConstain::UPDATE_WEAPON_TUT,
          GameConstain::STORE_TUT, GameConstain::BATTLEPASS_TUT, GameConstain::UPDATE_SOLDIER_TUT,
          GameConstain::CLAIM_DAILY_REWARD, GameConstain::AUTO_SHOW_ENDLESS_OFFER_POPUP,
          GameConstain::AUTO_SHOW_RATE_POPUP})
      PlayerPrefs::SetInt(flag, 1);
  }

  // A fresh main menu at `level`, as the scene brings it.
  MainMenuUIManager& MakeMenu(std::int32_t level) {
    // The level goes into the save before the menu component exists, so the menu never sees an
    // older one.
    save->GetGameData().level = level;
    engine::GameObject& root = world.CreateObject("MainMenuUIManager");
    menu = &root.AddComponent<MainMenuUIManager>();
    // These are separate root objects, not children of the manager: destroying the manager leaves
    // them in the scene, and a test that needs them gone must remove them itself. The fields are
    // filled before the frame below, the menu's first.
    menu->goMenu = &world.CreateObject("Menu");
    menu->goLocationView = &world.CreateObject("LocationView");
    menu->buildPanelController = &Hidden("BuildPanel");
    menu->goRatePopUp = &Hidden("RatePopUp");
    menu->goDailyRewardPopUp = "Menu/DailyReward";
    world.Frame();
    return *menu;
  }
  engine::GameObject& Hidden(const char* name) {
    engine::GameObject& o = world.CreateObject(name);
    o.SetActive(false);
    return o;
  }
  // The scene controller's announcement of a loaded menu.
  void Enter(bool firstTime) {
    // The first-time message goes out ahead of the loaded message, so the menu already knows which
    // kind of visit it is when the loaded message arrives.
    if (firstTime) bus->SendMessage(Message(VellMessageType::OnFirstTime));
    bus->SendMessage(Message(VellMessageType::OnSceneLoaded));
  }

  // Names of the screens on show, in scene order.
  std::vector<std::string> Shown() {
    std::vector<std::string> out;
    engine::Scene& scene = world.GetActiveScene();
    for (int i = 0; i < scene.RootCount(); ++i) Collect(*scene.GetRoot(i), out);
    return out;
  }
  void Collect(engine::GameObject& o, std::vector<std::string>& out) {
    // An inactive object ends the walk down its branch, so a screen under a hidden parent does not
    // count as shown.
    if (!o.activeInHierarchy()) return;
    static const std::vector<std::string> screens = {"UnlockShotGunTutorialCanvas",
                                                     "UpdateWeaponTutorialCanvas",
                                                     "StoreTutorialCanvas",
                                                     "BattlePassTutorialCanvas",
                                                     "UpdateSoldierTutorialCanvas",
                                                     "DailyReward",
                                                     "oakhollow.endlessoffer",
                                                     "Panel",
                                                     "BuildPanel",
                                                     "RatePopUp",
                                                     "RewardPanel",
                                                     "CollectWeaponPanel"};
    // Names must match in full, so BuildPanel is not also reported as Panel. A screen missing from
    // this list stays invisible to Shown even when it is open.
    for (const std::string& s : screens)
      if (o.GetName() == s) out.push_back(s);
    for (int i = 0; i < o.ChildCount(); ++i) Collect(*o.GetChild(i), out);
  }
  // Closes the one screen of that name on show, as its close button would.
  void Close(const std::string& name) {
    engine::GameObject* found = nullptr;
    engine::Scene& scene = world.GetActiveScene();
    for (int i = 0; i < scene.RootCount() && !found; ++i)
      found = FindShown(*scene.GetRoot(i), name);
    // A failed assertion returns from Close alone, not from the calling test; here it keeps the
    // null pointer from being used.
    ASSERT_NE(found, nullptr) << name << " is not on show";
    found->SetActive(false);
  }
  engine::GameObject* FindShown(engine::GameObject& o, const std::string& name) {
    // Skipping inactive objects matters when a name occurs twice, as after a second MakeMenu,
    // which adds another hidden BuildPanel and RatePopUp: the open one is found, not its hidden
    // twin.
    if (!o.activeInHierarchy()) return nullptr;
    if (o.GetName() == name) return &o;
    for (int i = 0; i < o.ChildCount(); ++i)
      if (engine::GameObject* f = FindShown(*o.GetChild(i), name)) return f;
    return nullptr;
  }
  // A few frames: the offer's background load and the close checks.
  void Settle() { world.RunFor(0.5); }

  // Both folders are declared before the world and so are removed after it is destroyed.
  testing_support::TempFolder content{"mf-menu-content"};
  testing_support::TempFolder data{"mf-menu-data"};
  // Time is virtual and moves 1/60 s a frame, so the 0.5 s of Settle is about 30 frames however
  // fast the machine is.
  engine::World world{std::make_unique<engine::VirtualClock>(1.0 / 60.0)};
  FakeSceneLoader loader;
  MessageManager* bus = nullptr;
  DataController* save = nullptr;
  FakeAnalytics* analytics = nullptr;
  FakeAudio* audio = nullptr;
  UIManager* ui = nullptr;
  MainMenuUIManager* menu = nullptr;
};

}  // namespace game::menu_test
