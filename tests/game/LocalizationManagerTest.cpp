/*
 * Checks how the text manager answers requests and how it keeps and restores the chosen language,
 * using the game's own tables. Make configures the localization service with a fixed system
 * language and then adds the manager; Text asks for a key and runs frames, because an answer comes
 * on a later frame than its request. The language indexes used here are 0 for English, 1 for
 * French and 2 for German. A choice made by the player goes into PlayerPrefs, so tests look for
 * the stored key to tell a choice from a language the service picked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/locale/LocaleFormat.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/TextAssets.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/ContentRoot.h"
#include "game/ui/LocalizationManager.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// The game's tables under content/Localization, with the desktop's language
// fixed by the test rather than read from the machine.
class LocalizationManagerTest : public ::testing::Test {
 protected:
  // A test that configures the service itself, without Make, still needs the content root.
  void SetUp() override { UseContentRoot(world); }
  // Takes the world as a parameter because the restart test builds a second one. The service is
  // configured before the component is added, so the manager finds the settings already in place.
  LocalizationManager& Make(engine::World& w, std::string systemLanguage = "en-GB") {
    UseContentRoot(w);
    engine::LocalizationSettings settings = GameLocalizationSettings();
    settings.systemLanguage = std::move(systemLanguage);
    w.Service<engine::Localization>().Configure(std::move(settings));
    return w.CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
  }
  // Asks through the manager and runs frames until the answer arrives.
  std::optional<std::string> Text(LocalizationManager& manager, std::string_view key,
                                  std::vector<std::string> arguments = {}) {
    auto answer = manager.GetLocalizedText(key, LocalizationManager::kTable, arguments);
    // Gives up after three frames, so a lost answer fails the check below instead of hanging the
    // test. The frames run on the fixture's world, so the manager passed in has to live there.
    for (int i = 0; i < 3 && !answer.IsDone(); ++i) world.Frame();
    EXPECT_TRUE(answer.IsDone()) << key;
    return answer.Result();
  }

  engine::World world{std::make_unique<engine::VirtualClock>()};
  // Declared after world, which it refers to, and therefore destroyed before it.
  engine::World::Scope current{world};
};

TEST_F(LocalizationManagerTest, ATextArrivesThroughItsCallbackOnALaterFrame) {
  LocalizationManager& manager = Make(world);
  world.Frames(2);
  std::vector<std::optional<std::string>> heard;
  manager.GetLocalizedText("Mission_loading", "Localization Table",
                           [&](const std::optional<std::string>& text) { heard.push_back(text); });
  EXPECT_TRUE(heard.empty()) << "never in the frame it was asked for";
  world.Frame();
  EXPECT_EQ(heard, (std::vector<std::optional<std::string>>{"Moving up to the front..."}));
}

TEST_F(LocalizationManagerTest, ArgumentsAreFormattedIntoTheText) {
  LocalizationManager& manager = Make(world);
  EXPECT_EQ(Text(manager, "missions_left", engine::LocaleArgs(3)), "Missions left to unlock: 3");
  std::optional<std::string> wave;
  manager.GetLocalizedText("Wave_Progress", LocalizationManager::kTable, engine::LocaleArgs(2, 5),
                           [&](const std::optional<std::string>& text) { wave = text; });
  world.Frame();
  EXPECT_EQ(wave, "Wave 2/5");
}

TEST_F(LocalizationManagerTest, AMissingEntryAnswersNothingAndLogsOnce) {
  LocalizationManager& manager = Make(world);
  world.Frame();
  // Capturing starts after the first frame, so lines logged at start-up are not counted. The two
  // requests for the same key then leave one line.
  engine::LogCapture log;
  EXPECT_EQ(Text(manager, "No_such_caption"), std::nullopt);
  EXPECT_EQ(Text(manager, "No_such_caption"), std::nullopt);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(LocalizationManagerTest, ChoosingALanguageSwitchesTextsAndIsKept) {
  LocalizationManager& manager = Make(world);
  world.Frame();
  EXPECT_EQ(manager.localizationId, 0);
  manager.SetLanguege(1);
  EXPECT_EQ(manager.localizationId, 1);
  // The choice is stored in two forms, the index and the locale code.
  EXPECT_EQ(PlayerPrefs::GetInt("localizationID", -1), 1);
  EXPECT_EQ(PlayerPrefs::GetString("selected-locale"), "fr");
  EXPECT_EQ(Text(manager, "Mission_loading"), "En route vers le front...");
  manager.SetLanguege(2);
  EXPECT_EQ(Text(manager, "missions_left", engine::LocaleArgs(1)),
            "Einsätze bis zur Freischaltung: 1");
}

TEST_F(LocalizationManagerTest, ALanguageChosenBeforeTheServiceStartsWaitsForIt) {
  LocalizationManager& manager = Make(world);
  manager.SetLanguege(1);
  // Before the first frame the call stores nothing; one frame later the index, the stored value
  // and the selected locale all agree on French.
  EXPECT_FALSE(PlayerPrefs::HasKey("localizationID"));
  world.Frame();
  EXPECT_EQ(manager.localizationId, 1);
  EXPECT_EQ(PlayerPrefs::GetInt("localizationID", -1), 1);
  EXPECT_EQ(world.Service<engine::Localization>().SelectedLocale()->code, "fr");
}

TEST_F(LocalizationManagerTest, AnIndexOutsideTheListChangesNothing) {
  LocalizationManager& manager = Make(world);
  world.Frame();
  engine::LogCapture log;
  // One index above the list and one below it: each refusal logs its number and leaves index 0 and
  // the preferences as they were.
  manager.SetLanguege(7);
  manager.SetLanguege(-1);
  EXPECT_EQ(manager.localizationId, 0);
  EXPECT_FALSE(PlayerPrefs::HasKey("localizationID"));
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Language index out of range: 7",
                                                   "Language index out of range: -1"}));
}

TEST_F(LocalizationManagerTest, AFreshInstallReportsTheLanguageTheServiceChose) {
  LocalizationManager& manager = Make(world, "de_AT");
  world.Frames(2);
  // Neither the region nor the underscore in de_AT prevents the match with German, index 2.
  EXPECT_EQ(manager.localizationId, 2);
  EXPECT_FALSE(PlayerPrefs::HasKey("localizationID")) << "only a choice is stored";
  EXPECT_EQ(Text(manager, "Free"), "Gratis");
}

TEST_F(LocalizationManagerTest, AStoredIndexIsTakenAsItStands) {
  PlayerPrefs::SetInt("localizationID", 1);
  // The system language is German, so the 1 read back below comes from the stored preference.
  LocalizationManager& manager = Make(world, "de");
  world.Frames(2);
  EXPECT_EQ(manager.localizationId, 1);
}

TEST_F(LocalizationManagerTest, TheChosenLanguageIsAppliedAtTheNextStart) {
  // Two starts of the game on the same preferences file.
  testing_support::TempFolder folder("mf-locale");
  {
    // The block destroys the first world before the second start opens the same path.
    engine::World first(std::make_unique<engine::VirtualClock>());
    const engine::World::Scope inFirst(first);
    PlayerPrefs::Use(first, engine::Prefs::Open(folder / "prefs.db"));
    LocalizationManager& manager = Make(first);
    first.Frame();
    manager.SetLanguege(1);
  }
  PlayerPrefs::Use(world, engine::Prefs::Open(folder / "prefs.db"));
  // The first start ran with en-GB and this one runs with de, so French can come from nothing but
  // the stored choice.
  LocalizationManager& manager = Make(world, "de");
  world.Frames(2);
  EXPECT_EQ(world.Service<engine::Localization>().SelectedLocale()->code, "fr");
  EXPECT_EQ(manager.localizationId, 1);
  EXPECT_EQ(Text(manager, "Free"), "Gratuit");
}

TEST_F(LocalizationManagerTest, AProgramsOwnSetUpOfTheServiceIsKept) {
  // Default settings instead of the game's, configured before the manager exists. Index 1 for a
  // French system shows that the manager did not replace them.
  engine::LocalizationSettings settings;
  settings.systemLanguage = "fr";
  world.Service<engine::Localization>().Configure(std::move(settings));
  auto& manager = world.CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
  world.Frames(2);
  EXPECT_EQ(manager.localizationId, 1);
  manager.SetLanguege(0);
  EXPECT_FALSE(PlayerPrefs::HasKey("selected-locale")) << "that set-up keeps no language";
}

}  // namespace
}  // namespace game
