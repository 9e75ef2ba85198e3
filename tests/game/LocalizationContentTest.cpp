/*
 * Checks the shipped translations against what the game asks for. The needed keys are partly a
 * fixed list and partly built from the same JSON tables the game ships, so new weapons, soldiers,
 * battle-pass missions or regions widen the check by themselves. The fixture points the text
 * assets at the content folder and sets up the localization service, and the tests then go through
 * its languages one by one. English serves as the yardstick for the key set and the placeholders.
 * The last tests look at the form of the intro texts and at the log.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/locale/LocaleFormat.h"
#include "engine/locale/Localization.h"
#include "engine/resources/TextAssets.h"
#include "game/ui/LocalizationManager.h"

namespace game {
namespace {

// A file that is absent or malformed makes parse throw, which fails the test instead of quietly
// leaving its keys out.
nlohmann::json ReadContent(const std::string& path) {
  std::ifstream in(std::filesystem::path(MF_CONTENT_DIR) / path);
  return nlohmann::json::parse(in);
}

// Every key the game asks for by a fixed name or builds from its data.
std::vector<std::string> KeysTheGameUses() {
  // These keys appear in no data table, so a new fixed key has to be added here by hand to be
  // checked.
  std::vector<std::string> keys = {
      "Mission_loading",
      "Main_menu_loading",
      "You_not_enough_gold",
      "You_not_enough_cash",
      "You_need_more_keys",
      "missions_left",
      "Coming_soon",
      "Free",
      "Cards",
  };
  // Weapon and soldier names are their IDs.
  for (const char* table :
       {"Data/First_SMG_Ingame_Data.json", "Data/First_ShotGun_Ingame_Data.json",
        "Data/First_Sniper_Ingame_Data.json", "Data/First_Machine_Gun_Ingame_Data.json",
        "Data/First_Soldier_Ingame_Data.json"})
    for (const auto& row : ReadContent(table)) keys.push_back(row["ID"].get<std::string>());
  // Battle-pass missions by their id.
  for (const auto& row : ReadContent("Data/BattlePass_Mission_Data.json"))
    keys.push_back("BattlePass_Mission_" + std::to_string(row["id"].get<int>()));
  // One intro per map; the campaign's maps are its regions.
  std::set<int> regions;
  // Many missions can share a region, so a set reduces them to one intro each: regions 1, 1, 2 ask
  // for Intro_1 and Intro_2.
  for (const auto& row : ReadContent("Data/Level_Data.json"))
    regions.insert(row["region"].get<int>());
  for (int region : regions) keys.push_back("Intro_" + std::to_string(region));
  return keys;
}

// Every language's "Localization Table", read the way the game reads it.
class LocalizationContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root comes first, so that the service finds the shipped tables once it is configured.
    engine::TextAssets::SetRoot(MF_CONTENT_DIR);
    engine::LocalizationSettings settings;
    service().Configure(std::move(settings));
    world.Frame();
  }

  engine::Localization& service() { return world.Service<engine::Localization>(); }
  const engine::StringTable& Table(const std::string& code) {
    const engine::StringTable* table = service().GetTable(LocalizationManager::kTable, code);
    EXPECT_NE(table, nullptr) << code;
    static const engine::StringTable empty = *engine::StringTable::Parse("{}");
    return table ? *table : empty;
  }

  engine::World world{std::make_unique<engine::VirtualClock>()};
};

TEST_F(LocalizationContent, TheGameShipsEnglishAndAtLeastOneMoreLanguage) {
  const auto locales = service().AvailableLocales();
  // An assertion that stops the test, since the next line reads the first entry.
  ASSERT_GE(locales.size(), 2u);
  EXPECT_EQ(locales[0].code, "en");
  // No language has been chosen at this point, so the selected one is what the service falls back
  // on.
  EXPECT_EQ(service().SelectedLocale()->code, "en") << "the default";
}

TEST_F(LocalizationContent, EveryLanguageHasEveryKeyTheGameUses) {
  const auto keys = KeysTheGameUses();
  for (const auto& locale : service().AvailableLocales()) {
    const engine::StringTable& table = Table(locale.code);
    for (const auto& key : keys) {
      const std::string* text = table.Find(key);
      // The language and key are printed because one test covers them all. It stops at the first
      // missing key, as the next line reads the text.
      ASSERT_NE(text, nullptr) << locale.code << ": " << key;
      EXPECT_FALSE(text->empty()) << locale.code << ": " << key;
    }
  }
}

TEST_F(LocalizationContent, EveryLanguageHasTheSameKeysAndPlaceholdersAsEnglish) {
  const engine::StringTable& english = Table("en");
  // Without this, empty tables would all agree with one another and the test would pass having
  // compared nothing.
  ASSERT_GT(english.Size(), 0);
  for (const auto& locale : service().AvailableLocales()) {
    const engine::StringTable& table = Table(locale.code);
    // Compares the whole key lists, so a key that only the translation has fails as well as one it
    // lacks.
    EXPECT_EQ(table.Keys(), english.Keys()) << locale.code;
    for (std::string_view key : english.Keys()) {
      const std::string* text = table.Find(key);
      // A missing key has already failed the comparison above; skipping it lets the remaining keys
      // be checked.
      if (!text) continue;
      EXPECT_FALSE(text->empty()) << locale.code << ": " << key;
      EXPECT_EQ(engine::CountLocalizedArguments(*text),
                engine::CountLocalizedArguments(*english.Find(key)))
          << locale.code << ": " << key;
    }
  }
}

TEST_F(LocalizationContent, NoticesAndLabelsTakeTheArgumentsTheirCallersPass) {
  for (const auto& locale : service().AvailableLocales()) {
    const engine::StringTable& table = Table(locale.code);
    ASSERT_NE(table.Find("missions_left"), nullptr);
    // Both checks are needed: the count alone would not show that the one argument is number 0.
    EXPECT_NE(table.Find("missions_left")->find("{0}"), std::string::npos) << locale.code;
    EXPECT_EQ(engine::CountLocalizedArguments(*table.Find("missions_left")), 1) << locale.code;
    for (const char* key : {"Mission_loading", "Main_menu_loading", "You_not_enough_gold",
                            "You_not_enough_cash", "You_need_more_keys", "Free", "Cards"})
      EXPECT_EQ(engine::CountLocalizedArguments(*table.Find(key)), 0) << locale.code << key;
  }
}

TEST_F(LocalizationContent, EveryIntroIsABodyAndAHeadingSplitAtTheUnderscore) {
  for (const auto& locale : service().AvailableLocales()) {
    const engine::StringTable& table = Table(locale.code);
    for (std::string_view key : table.Keys()) {
      // Searching backwards from position 0 can match only at the start, so this keeps just the
      // keys that begin with "Intro_".
      if (key.rfind("Intro_", 0) != 0) continue;
      const std::string& text = *table.Find(key);
      const auto split = text.find('_');
      ASSERT_NE(split, std::string::npos) << locale.code << ": " << key;
      // A second underscore would leave it unclear where the heading begins. "Dust_Town" passes
      // with the split at 4, since 4 > 0 and 5 < 9; "_Town" fails for want of a body, and "Dust_"
      // for want of a heading, as 5 is not below its size of 5.
      EXPECT_EQ(text.find('_', split + 1), std::string::npos) << locale.code << ": " << key;
      EXPECT_GT(split, 0u) << "a body";
      EXPECT_LT(split + 1, text.size()) << "a heading";
    }
  }
}

TEST_F(LocalizationContent, TheTablesReadWithoutALogLine) {
  // Capturing starts before the tables are requested. Each test gets its own fixture, and with it
  // a new world and service, so this one does not depend on tables another test asked for.
  engine::LogCapture log;
  for (const auto& locale : service().AvailableLocales()) Table(locale.code);
  EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
}  // namespace game
