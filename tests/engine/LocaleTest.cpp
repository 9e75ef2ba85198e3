/*
 * Checks localization from the bottom up: placeholder filling and argument counting, then table
 * parsing and POSIX locale names, then the Localization service running inside a World. The
 * service tests share a fixture that writes a small content folder, points TextAssets at it and
 * keeps the saved language in a field that the service's store callbacks read and write. A lookup
 * hands back an answer object at once and a later frame of the world fills it, so the tests ask,
 * run frames and then read the result. Settings and content files have to be in place before the
 * first frame, because that frame starts the service.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/locale/LocaleFormat.h"
#include "engine/locale/Localization.h"
#include "engine/locale/StringTable.h"
#include "engine/locale/SystemLanguage.h"
#include "engine/resources/TextAssets.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// ---- format arguments -------------------------------------------------------

struct FormatCase {
  const char* text;
  // Argument i fills {i}. The values are already text; LocaleArgs does the conversion from
  // numbers.
  std::vector<std::string> arguments;
  const char* expected;
};

// Names each case by its text in test listings.
void PrintTo(const FormatCase& c, std::ostream* os) {
  *os << '"' << c.text << '"';
}

class LocaleFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(LocaleFormatTest, FillsPositionalPlaceholders) {
  const FormatCase& c = GetParam();
  // The number in the braces picks the argument, not the order of appearance: "{1} before {0}"
  // with a and b gives "b before a".
  EXPECT_EQ(FormatLocalized(c.text, c.arguments), c.expected);
}

// Doubled braces are no escape: in "{{0}}" the inner {0} is filled and the outer pair stays,
// giving "{z}". A filled-in argument is not scanned again, so the value "1.2 {0}" keeps its own
// {0}. An index far beyond the arguments stays as plain text.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocaleFormatTest,
    ::testing::Values(
        FormatCase{"Missions left to unlock: {0}", {"3"}, "Missions left to unlock: 3"},
        FormatCase{"Wave {0}/{1}", {"2", "5"}, "Wave 2/5"},
        FormatCase{"{1} before {0}", {"a", "b"}, "b before a"}, FormatCase{"{0}{0}", {"7"}, "77"},
        // An argument the caller did not pass leaves its placeholder.
        FormatCase{"{0} and {1}", {"x"}, "x and {1}"}, FormatCase{"Day {0}", {}, "Day {0}"},
        // Only a brace, digits and a brace make a placeholder.
        FormatCase{"{ 0} {x} {} { {0", {"z"}, "{ 0} {x} {} { {0"},
        FormatCase{"{{0}}", {"z"}, "{z}"}, FormatCase{"Ver {0}", {"1.2 {0}"}, "Ver 1.2 {0}"},
        FormatCase{"{9999999}", {"z"}, "{9999999}"}));

TEST(LocaleFormat, CountsTheArgumentsATextExpects) {
  EXPECT_EQ(CountLocalizedArguments("Wave {0}/{1}"), 2);
  // The count is the highest index plus one, not the number of placeholders: {2} alone needs three
  // arguments, since 0 and 1 must be passed to reach it.
  EXPECT_EQ(CountLocalizedArguments("{2} only"), 3);
  EXPECT_EQ(CountLocalizedArguments("No placeholder {x}"), 0);
  EXPECT_EQ(LocaleArgs(3, "gold", 2.5), (std::vector<std::string>{"3", "gold", "2.5"}));
}

// ---- tables and languages ----------------------------------------------------

TEST(StringTable, ReadsAnObjectOfTexts) {
  const auto table = StringTable::Parse(R"({"Free": "Free", "Cards": "Cards"})");
  ASSERT_TRUE(table);
  EXPECT_EQ(table->Size(), 2);
  ASSERT_NE(table->Find("Free"), nullptr);
  EXPECT_EQ(*table->Find("Free"), "Free");
  // Keys are matched by exact case.
  EXPECT_EQ(table->Find("free"), nullptr);
  // Keys come back sorted, not in the order of the text, where "Free" stands first.
  EXPECT_EQ(table->Keys(), (std::vector<std::string_view>{"Cards", "Free"}));
}

TEST(StringTable, RefusesADeeplyNestedTable) {
  std::string error;
  // A parser that recursed once per bracket would go 100,000 calls deep here. The depth limit must
  // end the parse with an ordinary error before the stack runs out.
  EXPECT_FALSE(StringTable::Parse(
      R"({"Free": )" + std::string(100000, '[') + std::string(100000, ']') + "}", &error));
  EXPECT_EQ(error, "the text nests deeper than 64 levels");
}

TEST(StringTable, RefusesAnythingButAnObjectOfTexts) {
  // In turn: an array, a number as a value, an object cut off after its comma, empty text and a
  // bare string. Each must fail and also give a reason.
  for (const char* text : {"[1, 2]", R"({"Free": 3})", R"({"Free": "Free",)", "", "\"text\""}) {
    std::string error;
    EXPECT_FALSE(StringTable::Parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(SystemLanguage, ReadsTheLanguageOfAPosixLocale) {
  // The encoding after the dot and the modifier after the @ are dropped, and the rest is brought
  // to one form, so "EN_us" becomes "en-US". An empty result means no language: the C and POSIX
  // locales name none, and "1x" is not a language code.
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "fr-FR"},
      {"de_CH@euro", "de-CH"},
      {"de", "de"},
      {"EN_us", "en-US"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"", ""},
      {"1x_FR", ""},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(LanguageFromPosixLocale(value), expected);
}

// ---- the service -------------------------------------------------------------

void WriteFile(const fs::path& file, const std::string& text) {
  // An ofstream does not create missing folders, so they are made first.
  fs::create_directories(file.parent_path());
  // The stream is a temporary that closes at the end of this statement, so the text is on disk
  // before the next call. Binary mode keeps the line ends as written.
  std::ofstream(file, std::ios::binary) << text;
}

// A content root with three languages and one table in two of them.
class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(content_ / "Localization" / "Locales.json",
              R"({"default": "en", "locales": [{"code": "en", "name": "English"},
                  {"code": "fr", "name": "Français"}, {"code": "de-CH", "name": "Deutsch"}]})");
    WriteFile(content_ / "Localization" / "Localization Table" / "en.json",
              R"({"Mission_loading": "Moving up to the front...",
                  "missions_left": "Missions left to unlock: {0}"})");
    WriteFile(content_ / "Localization" / "Localization Table" / "fr.json",
              R"({"Mission_loading": "En route vers le front...",
                  "missions_left": "Missions restantes : {0}"})");
    WriteFile(folder_ / "secret" / "en.json", R"({"Mission_loading": "outside the content"})");
    // SetRoot is static, so the root is not tied to one fixture object; each test sets it to its
    // own temporary folder before the service reads anything.
    TextAssets::SetRoot(content_);
  }

  // The service with a store that remembers in `kept`.
  Localization& Service(std::string systemLanguage = {}) {
    Localization& service = world.Service<Localization>();
    LocalizationSettings settings;
    // Both callbacks work on the fixture's fields, so a test can set `kept` before the start and
    // read it after a selection.
    settings.store.load = [this] { return kept; };
    settings.store.save = [this](std::string_view code) {
      kept = std::string(code);
      // The count shows a second write of the same code, which `kept` alone would hide.
      ++saves;
    };
    settings.systemLanguage = std::move(systemLanguage);
    service.Configure(std::move(settings));
    return service;
  }

  // Asks and runs frames until answered (at most a few).
  std::optional<std::string> Lookup(Localization& service, std::string_view key,
                                    std::vector<std::string> arguments = {},
                                    std::string_view table = "Localization Table") {
    auto answer = service.GetLocalizedStringAsync(table, key, arguments);
    // Three frames are the limit, so that an answer that never comes fails the check below instead
    // of hanging the test. If the service has not started yet, the first of these frames starts it
    // too.
    for (int i = 0; i < 3 && !answer.IsDone(); ++i) world.Frame();
    EXPECT_TRUE(answer.IsDone());
    return answer.Result();
  }

  // Must stay above content_, whose initializer uses it: members are initialized in the order they
  // are declared.
  testing_support::TempFolder folder_{"locale"};
  fs::path content_ = folder_ / "content";
  World world{std::make_unique<VirtualClock>(1.0 / 60.0)};
  // The language code in the store; nullopt means nothing has been kept yet.
  std::optional<std::string> kept;
  int saves = 0;
};

TEST_F(LocalizationTest, ALookupIsAnsweredOnALaterFrameAndNotBefore) {
  Localization& service = Service();
  // Gets the service's start out of the way, so that the wait seen below belongs to the lookup
  // alone.
  world.Frames(3);
  int calls = 0;
  std::optional<std::string> text;
  auto answer = service.GetLocalizedStringAsync("Localization Table", "Mission_loading");
  answer.OnCompleted([&](const std::optional<std::string>& t) {
    ++calls;
    text = t;
  });
  EXPECT_FALSE(answer.IsDone());
  EXPECT_EQ(calls, 0);
  world.Frame();
  EXPECT_TRUE(answer.IsDone());
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(text, "Moving up to the front...");
  world.Frames(3);
  EXPECT_EQ(calls, 1) << "answered once";
  // A callback added after the answer runs at once.
  answer.OnCompleted([&](const std::optional<std::string>&) { ++calls; });
  // Only the new callback runs, taking the count from 1 to 2; the first one is not called again.
  EXPECT_EQ(calls, 2);
}

TEST_F(LocalizationTest, ALookupAskedForBeforeTheStartWaitsForIt) {
  Localization& service = Service();
  EXPECT_FALSE(service.IsInitialized());
  auto answer = service.GetLocalizedStringAsync("Localization Table", "Mission_loading");
  EXPECT_FALSE(answer.IsDone());
  // This one frame both starts the service and answers the lookup that was queued before it.
  world.Frame();
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_EQ(answer.Result(), "Moving up to the front...");
}

TEST_F(LocalizationTest, ALookupAskedForByACallbackWaitsForTheNextFrame) {
  Localization& service = Service();
  world.Frame();
  std::optional<LocalizedString> second;
  bool askedSecond = false;
  // The returned handle is a temporary, gone before the next frame runs. The callback still fires,
  // so a pending lookup does not depend on its caller keeping the handle.
  service.GetLocalizedStringAsync("Localization Table", "Mission_loading")
      .OnCompleted([&](const std::optional<std::string>&) {
        second = service.GetLocalizedStringAsync("Localization Table", "missions_left");
        askedSecond = true;
      });
  world.Frame();
  ASSERT_TRUE(askedSecond);
  // A lookup added while answers are being given out must not join the same round, or a callback
  // that keeps asking could hold one frame for ever.
  EXPECT_FALSE(second->IsDone());
  world.Frame();
  EXPECT_EQ(second->Result(), "Missions left to unlock: {0}");
}

TEST_F(LocalizationTest, ALookupAskedForEarlierInTheSameFrameWaitsForTheNextOne) {
  // This hook runs before the service's own, in the same input phase.
  std::optional<LocalizedString> asked;
  // Has to come before the Service() call below, which first creates the service; that order puts
  // this hook ahead of the service's own.
  world.AddHook(FramePhase::Input, [&] {
    if (world.GetTime().frameCount == 3)
      asked = world.Service<Localization>().GetLocalizedStringAsync("Localization Table",
                                                                    "Mission_loading");
  });
  Service();
  // The lookup is asked for in the third and last of these frames. The service's hook still runs
  // after it in that frame and must leave it for the fourth.
  world.Frames(3);
  ASSERT_TRUE(asked);
  EXPECT_FALSE(asked->IsDone());
  world.Frame();
  EXPECT_EQ(asked->Result(), "Moving up to the front...");
}

TEST_F(LocalizationTest, ArgumentsFillThePlaceholders) {
  Localization& service = Service();
  EXPECT_EQ(Lookup(service, "missions_left", LocaleArgs(4)), "Missions left to unlock: 4");
  // With no arguments the placeholder stays in the text; that is not an error.
  EXPECT_EQ(Lookup(service, "missions_left"), "Missions left to unlock: {0}");
}

TEST_F(LocalizationTest, SwitchingTheLanguageAnswersLaterLookupsInItAndKeepsIt) {
  Localization& service = Service();
  world.Frame();
  ASSERT_EQ(service.SelectedLocale()->code, "en");
  std::vector<std::string> heard;
  service.AddSelectionListener([&](const LocaleInfo& l) { heard.push_back(l.code); });
  // A lookup already asked for is answered in the language of its answer.
  auto asked = service.GetLocalizedStringAsync("Localization Table", "Mission_loading");
  EXPECT_TRUE(service.SelectLocale("fr"));
  // Indexes follow the order of Locales.json: en is 0, fr is 1, de-CH is 2.
  EXPECT_EQ(service.SelectedIndex(), 1);
  EXPECT_EQ(kept, "fr");
  EXPECT_EQ(heard, std::vector<std::string>{"fr"});
  world.Frame();
  EXPECT_EQ(asked.Result(), "En route vers le front...");
  EXPECT_EQ(Lookup(service, "missions_left", LocaleArgs(2)), "Missions restantes : 2");

  // Selecting the current language succeeds but does nothing more: no second save and no second
  // call to the listener.
  EXPECT_TRUE(service.SelectLocale(1)) << "selecting the selected language again";
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(heard.size(), 1u);
  // The list has three languages, so 3 is the first index past its end.
  EXPECT_FALSE(service.SelectLocale(3));
  EXPECT_FALSE(service.SelectLocale("it"));
  EXPECT_EQ(service.SelectedIndex(), 1);
}

TEST_F(LocalizationTest, SelectingBeforeTheStartIsRefused) {
  Localization& service = Service();
  // The language list is read at the start, so before it there is nothing to choose from. The
  // request is not remembered either: the first frame still picks "en".
  EXPECT_FALSE(service.SelectLocale("fr"));
  world.Frame();
  EXPECT_EQ(service.SelectedLocale()->code, "en");
  EXPECT_EQ(saves, 0);
}

TEST_F(LocalizationTest, TheStartChoosesTheKeptLanguageThenTheSystemsThenTheDefault) {
  struct Case {
    std::optional<std::string> kept;
    std::string system;
    const char* expected;
  };
  // The kept code wins if the list has it; "xx" is not there and is passed over. A system language
  // matches whatever its case or separator, so "de_ch" finds "de-CH". Failing that, the language
  // part alone decides: "fr-CA" gives "fr" and plain "de" gives "de-CH". If nothing matches, the
  // list's default is used.
  const Case cases[] = {
      {"fr", "de-CH", "fr"},         {std::nullopt, "de_ch", "de-CH"},
      {std::nullopt, "fr-CA", "fr"}, {std::nullopt, "de", "de-CH"},
      {std::nullopt, "it-IT", "en"}, {"xx", "", "en"},
      {std::nullopt, "", "en"},
  };
  for (const Case& c : cases) {
    kept = c.kept;
    // Configures the same world's service once more; the next frame then starts it again with this
    // case's settings.
    Localization& service = Service(c.system);
    world.Frame();
    ASSERT_NE(service.SelectedLocale(), nullptr);
    EXPECT_EQ(service.SelectedLocale()->code, c.expected)
        << (c.kept ? *c.kept : "(none)") << " / " << c.system;
  }
  EXPECT_EQ(saves, 0) << "the start's choice is not written back";
}

TEST_F(LocalizationTest, AMissingEntryOrTableAnswersNothingWithOneLogLineEach) {
  Localization& service = Service();
  LogCapture log;
  EXPECT_EQ(Lookup(service, "No_such_key"), std::nullopt);
  EXPECT_EQ(Lookup(service, "No_such_key"), std::nullopt);
  EXPECT_EQ(Lookup(service, "Another_key"), std::nullopt);
  // Two lookups of the same key give one line, so a text asked for every frame does not flood the
  // log.
  EXPECT_EQ(log.Count("Localized text missing: \"No_such_key\" in \"Localization Table\" (en)"), 1);
  EXPECT_EQ(log.Count("Localized text missing: \"Another_key\" in \"Localization Table\" (en)"), 1);

  EXPECT_EQ(Lookup(service, "Mission_loading", {}, "Missing Table"), std::nullopt);
  EXPECT_EQ(Lookup(service, "missions_left", {}, "Missing Table"), std::nullopt);
  // A missing table is reported once for the table, with no further line for each key asked of it.
  EXPECT_EQ(log.Count("Resource not found: Localization/Missing Table/en"), 1);

  // German has no table file at all.
  ASSERT_TRUE(service.SelectLocale("de-CH"));
  EXPECT_EQ(Lookup(service, "Mission_loading"), std::nullopt);
  EXPECT_EQ(log.Count("Resource not found: Localization/Localization Table/de-CH"), 1);
  // Two missing keys, one missing table and one missing German file.
  EXPECT_EQ(log.Lines().size(), 4u);
}

TEST_F(LocalizationTest, ATableNameIsOneFolderName) {
  Localization& service = Service();
  LogCapture log;
  // Covers both kinds of slash, a bare "..", a path that only climbs after a valid folder, and the
  // empty name.
  for (const char* name : {"../secret", "..", "Localization Table/../../secret", "", "a\\b"}) {
    EXPECT_EQ(Lookup(service, "Mission_loading", {}, name), std::nullopt) << name;
  }
  for (const auto& line : log.Texts())
    EXPECT_EQ(line.rfind("Localization table name refused: ", 0), 0u) << line;
}

TEST_F(LocalizationTest, WithoutALanguageListLookupsAnswerNothing) {
  fs::remove(content_ / "Localization" / "Locales.json");
  Localization& service = Service();
  LogCapture log;
  world.Frame();
  // The start counts as done even without a list; otherwise lookups would wait for ever instead of
  // answering nothing.
  EXPECT_TRUE(service.IsInitialized());
  EXPECT_TRUE(service.AvailableLocales().empty());
  EXPECT_EQ(service.SelectedLocale(), nullptr);
  EXPECT_EQ(Lookup(service, "Mission_loading"), std::nullopt);
  EXPECT_TRUE(log.Contains("Resource not found: Localization/Locales"));
}

TEST_F(LocalizationTest, BadEntriesOfTheLanguageListAreSkipped) {
  WriteFile(content_ / "Localization" / "Locales.json",
            R"({"locales": [{"code": "../en"}, {"name": "No code"}, {"code": "fr"}]})");
  Localization& service = Service();
  LogCapture log;
  world.Frame();
  ASSERT_EQ(service.AvailableLocales().size(), 1u);
  EXPECT_EQ(service.AvailableLocales()[0].name, "fr") << "the code stands in for a missing name";
  // "fr" stands third in the file but has index 0: skipped entries take up no index.
  EXPECT_EQ(service.SelectedIndex(), 0) << "no default: the first language";
  // One line for each of the two skipped entries; the missing default adds none.
  EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(LocalizationTest, ADeeplyNestedLanguageListIsRefusedWithOneLine) {
  // Its entries would be quoted in their log lines: none may be that deep.
  WriteFile(content_ / "Localization" / "Locales.json", R"({"locales": [{"code": "fr"}, )" +
                                                            std::string(100000, '[') +
                                                            std::string(100000, ']') + "]}");
  Localization& service = Service();
  LogCapture log;
  world.Frame();
  EXPECT_TRUE(service.IsInitialized());
  // The valid "fr" entry ahead of the deep one is not kept: the list is refused as a whole.
  EXPECT_TRUE(service.AvailableLocales().empty());
  EXPECT_EQ(log.Texts(), std::vector<std::string>{"Locale list is not valid: "
                                                  "Localization/Locales: the text nests deeper "
                                                  "than 64 levels"});
}

TEST_F(LocalizationTest, UnansweredLookupsAreDroppedWithTheWorld) {
  bool called = false;
  {
    // This world ends with the block and runs no frame, so the lookup is still pending when its
    // service goes. Dropping it must not call the callback.
    World other(std::make_unique<VirtualClock>());
    other.Service<Localization>()
        .GetLocalizedStringAsync("Localization Table", "Mission_loading")
        .OnCompleted([&](const std::optional<std::string>&) { called = true; });
  }
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
