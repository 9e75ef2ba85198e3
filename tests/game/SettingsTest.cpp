/*
 * Checks the reminder schedule, the settings popup with its language list, the one-shot sound
 * components and the window settings, without a real window, sound device or system notifications.
 * The tests drive a world by hand: they set up objects, step frames, call a button's handler or
 * report a window event, then read back stored preferences, marks, labels and pending requests.
 * Preferences are the shared state: a toggle stores an integer there and a later start reads it
 * again. Components tend to pick up their fields and stored values at the first frame, so the
 * tests assign them before stepping.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/core/WindowState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/locale/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Templates.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/OutsideServices.h"
#include "engine/ui/Text.h"
#include "game/GameComponents.h"
#include "game/core/PlayerPrefs.h"
#include "game/data/ContentRoot.h"
#include "game/ui/AudioController.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/VibrationController.h"
#include "game/ui/settings/LanguegePanelController.h"
#include "game/ui/settings/LocalizedLabel.h"
#include "game/ui/settings/NotificationsManager.h"
#include "game/ui/settings/OneShotSounds.h"
#include "game/ui/settings/SettingPanelController.h"
#include "game/ui/settings/WindowSettings.h"
#include "support/TempFolder.h"

namespace game {
namespace {

using engine::DateTime;

// Text i reads "Ti | Bi", with a space on both sides of the bar, so a test can tell from the title
// alone which text was picked and whether the split trims anything.
std::vector<std::string> NumberedTexts(int count) {
  std::vector<std::string> texts;
  for (int i = 0; i < count; ++i)
    texts.push_back("T" + std::to_string(i) + " | B" + std::to_string(i));
  return texts;
}

// The result runs from 0 for Sunday to 6 for Saturday. BuildReminders picks its first text from
// this number, so another numbering would shift the whole rotation.
TEST(ReminderWeek, DayOfWeekCountsFromSunday) {
  EXPECT_EQ(DayOfWeek({2027, 1, 6}), 3);   // a Wednesday
  EXPECT_EQ(DayOfWeek({2027, 1, 10}), 0);  // Sunday
  EXPECT_EQ(DayOfWeek({2000, 1, 1}), 6);   // Saturday
  // Four days before 1 January 1970. A day count taken from that date is negative here, and the
  // weekday must still land in 0 to 6.
  EXPECT_EQ(DayOfWeek({1969, 12, 28}), 0);
}

// Reminder i takes text (2 · weekday + i) mod length. Wednesday is 3, so with a length of 8 the
// week begins at 6 and 7, and Thursday's pair wraps round to 0 and 1.
TEST(ReminderWeek, AWednesdayMorningStartsAtTheSixthTextAndTomorrowAtTheFirst) {
  const auto week = BuildReminders(NumberedTexts(10), 8, {2027, 1, 6, 9, 30, 0, 0});
  // Seven days with two slots each, 11:00 and 20:00. Index i stands for day i / 2, with even
  // indices in the morning and odd ones in the evening.
  ASSERT_EQ(week.size(), 14u);
  const std::vector<std::string> firstFour = {week[0].title, week[1].title, week[2].title,
                                              week[3].title};
  EXPECT_EQ(firstFour, (std::vector<std::string>{"T6 ", "T7 ", "T0 ", "T1 "}))
      << "the title keeps its spaces";
  // The split happens at the bar and trims neither half, so the body keeps its leading space just
  // as the title keeps its trailing one.
  EXPECT_EQ(week[0].body, " B6");
  EXPECT_EQ(week[0].fireTime, (DateTime{2027, 1, 6, 11, 0, 0, 0}));
  EXPECT_EQ(week[1].fireTime, (DateTime{2027, 1, 6, 20, 0, 0, 0}));
  // Index 13 is the evening of day 6, counted from 0: 6 January plus 6 days is 12 January.
  EXPECT_EQ(week[13].fireTime, (DateTime{2027, 1, 12, 20, 0, 0, 0}));
  for (const Reminder& r : week) EXPECT_NE(r.title, "T8 ") << "texts 8 and 9 are never sent";
}

// The order of the list stays fixed while the dates move: a slot that has passed today keeps its
// index and text but fires seven days later. The list is therefore not sorted by fire time.
TEST(ReminderWeek, ASlotWhoseHourHasComeTodayGoesToNextWeek) {
  struct Case {
    int hour;
    DateTime first;
    DateTime second;
  };
  const Case cases[] = {
      {10, {2027, 1, 6, 11, 0, 0, 0}, {2027, 1, 6, 20, 0, 0, 0}},
      {11, {2027, 1, 13, 11, 0, 0, 0}, {2027, 1, 6, 20, 0, 0, 0}},
      {15, {2027, 1, 13, 11, 0, 0, 0}, {2027, 1, 6, 20, 0, 0, 0}},
      {20, {2027, 1, 13, 11, 0, 0, 0}, {2027, 1, 13, 20, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each case falls exactly on the hour. At 11:00 the 11:00 slot already counts as past, so the
    // comparison is "hour reached", not "hour exceeded".
    const auto week = BuildReminders(NumberedTexts(8), 8, {2027, 1, 6, c.hour, 0, 0, 0});
    ASSERT_EQ(week.size(), 14u);
    EXPECT_EQ(week[0].fireTime, c.first) << c.hour;
    EXPECT_EQ(week[1].fireTime, c.second) << c.hour;
    // Tomorrow's morning slot does not depend on the present hour; only today's two slots can be
    // put off.
    EXPECT_EQ(week[2].fireTime, (DateTime{2027, 1, 7, 11, 0, 0, 0})) << c.hour;
  }
  // Across the end of a year and a leap day.
  EXPECT_EQ(BuildReminders(NumberedTexts(8), 8, {2027, 12, 30, 8})[5].fireTime,
            (DateTime{2028, 1, 1, 20, 0, 0, 0}));
  // Index 3 is the evening of the second day: 28 February 2028 plus one day must give the 29th,
  // not 1 March. The check above it does the same for index 5, two days after 30 December.
  EXPECT_EQ(BuildReminders(NumberedTexts(8), 8, {2028, 2, 28, 8})[3].fireTime,
            (DateTime{2028, 2, 29, 20, 0, 0, 0}));
}

TEST(ReminderWeek, ARotationThatCannotBeTakenSendsWhatItCan) {
  // No texts, or a rotation of zero or less, gives an empty list instead of a modulo by zero or a
  // negative index.
  EXPECT_TRUE(BuildReminders({}, 8, {2027, 1, 6, 9}).empty());
  EXPECT_TRUE(BuildReminders(NumberedTexts(3), 0, {2027, 1, 6, 9}).empty());
  EXPECT_TRUE(BuildReminders(NumberedTexts(3), -2, {2027, 1, 6, 9}).empty());
  // A rotation longer than the texts runs over the texts there are: 3 of them,
  // Wednesday starts at (6 mod 3) = 0.
  const auto week = BuildReminders(NumberedTexts(3), 8, {2027, 1, 6, 9});
  ASSERT_EQ(week.size(), 14u);
  EXPECT_EQ(week[0].title, "T0 ");
  // The fourth reminder is back at text 0, since (0 + 3) mod 3 = 0; the rotation is cut down to
  // the three texts that exist.
  EXPECT_EQ(week[3].title, "T0 ");
  // 10 January 2027 is a Sunday, weekday 0, so the two texts come in their own order. A text
  // without a bar becomes a title with an empty body, and anything after a second bar is dropped.
  const auto bare = BuildReminders({"Only a title", "A|B|C"}, 2, {2027, 1, 10, 9});
  EXPECT_EQ(bare[0].title, "Only a title");
  EXPECT_EQ(bare[0].body, "");
  EXPECT_EQ(bare[1].title, "A");
  EXPECT_EQ(bare[1].body, "B");
}

// A world whose notifications keep to a hand-set calendar and a file of the
// test's own.
class ReminderManagerTest : public ::testing::Test {
 protected:
  // The service must be in place before a test adds a NotificationsManager, which then finds this
  // one through OutsideServices. The world owns the service after the move; the fixture keeps only
  // a plain pointer for looking at it.
  void SetUp() override {
    engine::LocalNotificationsSettings settings;
    settings.file = folder / "notifications.json";
    settings.clock = [this] { return clock.Now(); };
    auto service = std::make_unique<engine::LocalNotifications>(std::move(settings));
    notifications = service.get();
    world.Service<engine::OutsideServices>().UseNotifications(std::move(service));
  }
  // Lists the titles in the order of Pending(), which the tests rely on to follow the order in
  // which the week was built.
  std::vector<std::string> PendingTitles() const {
    std::vector<std::string> titles;
    for (const auto& entry : notifications->Pending()) titles.push_back(entry.notification.title);
    return titles;
  }

  testing_support::TempFolder folder{"mf-reminders"};
  // Wednesday at 15:00, between the two slots, so the first reminder falls into next week and the
  // second still fires today. The clock is declared before the world because the service reads it
  // through a captured pointer and must not outlive it.
  engine::ManualWallClock clock{DateTime{2027, 1, 6, 15, 0, 0, 0}};
  engine::World world{std::make_unique<engine::VirtualClock>()};
  engine::World::Scope current{world};
  engine::LocalNotifications* notifications = nullptr;
};

// Losing focus and pausing both write a whole week, and each write replaces the one before it.
// Regaining focus changes nothing.
TEST_F(ReminderManagerTest, GoingAwayReplacesTheWeekAndComingBackLeavesIt) {
  NotificationsManager& manager =
      world.CreateObject("NotificationsManager").AddComponent<NotificationsManager>();
  world.Frame();
  EXPECT_TRUE(notifications->HasPermission());
  ASSERT_EQ(notifications->Channels().size(), 1u);
  EXPECT_EQ(notifications->Channels()[0].id, "default_channel");
  EXPECT_EQ(notifications->Channels()[0].description, "Full Lives");
  EXPECT_TRUE(notifications->Pending().empty()) << "nothing before the game goes away";

  world.SendApplicationFocus(false);
  auto pending = notifications->Pending();
  ASSERT_EQ(pending.size(), 14u);
  // The default rotation starts Wednesday at text 6. At 15:00 the morning slot has passed, so this
  // entry is dated the 13th, while the next one keeps this evening.
  EXPECT_EQ(pending[0].notification.title, "New Missions Are Here! 📜");
  EXPECT_EQ(pending[0].notification.body, " Are you ready for the frontline?");
  EXPECT_EQ(pending[0].notification.fireTime, (DateTime{2027, 1, 13, 11, 0, 0, 0}));
  EXPECT_EQ(pending[1].notification.fireTime, (DateTime{2027, 1, 6, 20, 0, 0, 0}));
  // Each entry repeats after 604800 seconds, one week, so the fourteen slots go on even if the
  // game is not opened again.
  EXPECT_EQ(pending[0].notification.repeatSeconds, 7 * 24 * 3600);
  EXPECT_EQ(pending[0].notification.smallIcon, "icon_1");
  EXPECT_EQ(pending[0].notification.largeIcon, "icon_0");

  world.SendApplicationFocus(true);
  EXPECT_EQ(notifications->Pending().size(), 14u);
  // A day later the week starts elsewhere, and the old one is gone.
  clock.Set({2027, 1, 7, 9, 0, 0, 0});
  // The new length is read when the next week is built, so changing it between two absences is
  // enough.
  manager.length = 4;
  world.SendApplicationPause(true);
  const auto titles = PendingTitles();
  // Still 14 and not 28: the earlier week was cancelled before the new one was scheduled.
  ASSERT_EQ(titles.size(), 14u);
  EXPECT_EQ(titles[0], "Marrowfield Calls! 💥 ") << "Thursday: (2·4) mod 4 = 0";
  EXPECT_EQ(titles[3], "Heroes of WW2, Come In! 🎖️");
  EXPECT_EQ(titles[4], "Marrowfield Calls! 💥 ") << "a rotation of 4";
  EXPECT_EQ(notifications->Pending()[0].notification.fireTime, (DateTime{2027, 1, 7, 11, 0, 0, 0}));
}

TEST_F(ReminderManagerTest, ClosingTheGameSchedulesTheWeekAndWithoutTextsNothingIsTouched) {
  NotificationsManager& manager =
      world.CreateObject("NotificationsManager").AddComponent<NotificationsManager>();
  world.Frame();
  manager.notiDataBuilder.clear();
  // A placeholder entry that did not come from the manager, used to see whether the manager clears
  // the schedule. With no texts it must return before cancelling anything.
  notifications->Schedule({});
  world.SendApplicationFocus(false);
  EXPECT_EQ(notifications->Pending().size(), 1u) << "no text 0: the schedule stays";
  manager.notiDataBuilder = {"Title|Body"};
  world.Quit();
  // With one text the rotation shrinks to 1 and every slot repeats it. The placeholder is gone
  // too, since a fifteenth title would fail the comparison.
  EXPECT_EQ(PendingTitles(), std::vector<std::string>(14, "Title"));
}

// The settings popup and the language list, wired in code as a template
// would wire them.
class SettingsPanelTest : public ::testing::Test {
 protected:
  // Component types and the content root come first, because the tests that instantiate templates
  // and look up translated texts need both. Fixing the system language to "en" keeps the result
  // independent of the machine, and the two frames let the controllers finish their first run
  // before a test adds a panel.
  void SetUp() override {
    RegisterGameComponents();
    UseContentRoot(world);
    engine::LocalizationSettings settings = GameLocalizationSettings();
    settings.systemLanguage = "en";
    world.Service<engine::Localization>().Configure(std::move(settings));
    locale = &world.CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
    audio = &world.CreateObject("AudioController").AddComponent<AudioController>();
    haptics = &world.CreateObject("VibrationController").AddComponent<VibrationController>();
    world.Frames(2);
  }
  engine::Handle<engine::GameObject> Mark(const std::string& name) {
    return &world.CreateObject(name);
  }
  // Leaves the buttons and goContent unset, so the panel is driven by direct calls. Without
  // goContent, opening the language list hides the panel's own object, unlike in the authored
  // template.
  SettingPanelController& MakeSettings() {
    engine::GameObject& object = world.CreateObject("SettingPanel");
    SettingPanelController& panel = object.AddComponent<SettingPanelController>();
    panel.goMusicOn = Mark("MusicOn");
    panel.goMusicOff = Mark("MusicOff");
    panel.goSoundOn = Mark("SoundOn");
    panel.goSoundOff = Mark("SoundOff");
    panel.goVibrationOn = Mark("VibrationOn");
    panel.goVibrationOff = Mark("VibrationOff");
    panel.goFullscreenOn = Mark("FullscreenOn");
    panel.goFullscreenOff = Mark("FullscreenOff");
    panel.versionTxt = &world.CreateObject("Version").AddComponent<engine::Text>();
    panel.goLanguagePanel = &MakeLanguages().GetGameObject();
    return panel;
  }
  // The object is switched off before the component is added, so the list is not enabled until a
  // test opens it, by which time its marks are wired.
  LanguegePanelController& MakeLanguages() {
    engine::GameObject& object = world.CreateObject("LanguagePanel");
    object.SetActive(false);
    LanguegePanelController& panel = object.AddComponent<LanguegePanelController>();
    for (int i = 0; i < 3; ++i) panel.goSelects.push_back(Mark("Select" + std::to_string(i)));
    languages = &panel;
    return panel;
  }
  // Reads the object's own flag, not whether its parents are active. An empty handle, or one whose
  // object has been destroyed, counts as not shown.
  static bool Shown(const engine::Handle<engine::GameObject>& mark) {
    return mark && mark->activeSelf();
  }

  engine::World world{std::make_unique<engine::VirtualClock>()};
  engine::World::Scope current{world};
  LocalizationManager* locale = nullptr;
  AudioController* audio = nullptr;
  VibrationController* haptics = nullptr;
  LanguegePanelController* languages = nullptr;
};

TEST_F(SettingsPanelTest, EachToggleFlipsItsSettingKeepsItAndShowsIt) {
  SettingPanelController& panel = MakeSettings();
  // Stored after the panel is created but before its first frame, which shows that the marks are
  // filled from the preferences at that frame. A stored 0 means off.
  PlayerPrefs::SetInt("sfx", 0);
  world.Frame();
  EXPECT_EQ(panel.versionTxt->text(), "Ver " + std::string(GameVersion()));
  EXPECT_TRUE(Shown(panel.goMusicOn));
  EXPECT_FALSE(Shown(panel.goMusicOff));
  EXPECT_TRUE(Shown(panel.goSoundOff)) << "the pair shows the stored value";
  EXPECT_FALSE(Shown(panel.goFullscreenOn));

  panel.ToggleMusic();
  panel.ToggleSound();
  panel.ToggleVibration();
  panel.ToggleFullscreen();
  // The fallback of -1 tells a value that was never stored from a stored 0. Each toggle has to
  // change three things together: the preference, the controller that acts on it and the pair of
  // marks.
  EXPECT_EQ(PlayerPrefs::GetInt("music", -1), 0);
  EXPECT_TRUE(audio->isMusicMute);
  EXPECT_EQ(PlayerPrefs::GetInt("sfx", -1), 1);
  EXPECT_FALSE(audio->isSfxMute);
  EXPECT_EQ(PlayerPrefs::GetInt("vibration", -1), 0);
  EXPECT_FALSE(haptics->canVibrate);
  EXPECT_EQ(PlayerPrefs::GetInt("fullscreen", -1), 1);
  // Taking a request also clears it, so a second call without a new toggle would return nothing.
  EXPECT_EQ(world.Service<engine::WindowState>().TakeFullscreenRequest(), true);
  EXPECT_TRUE(Shown(panel.goMusicOff));
  EXPECT_TRUE(Shown(panel.goSoundOn));
  EXPECT_TRUE(Shown(panel.goVibrationOff));
  EXPECT_TRUE(Shown(panel.goFullscreenOn));

  panel.ToggleMusic();
  EXPECT_EQ(PlayerPrefs::GetInt("music", -1), 1);
  EXPECT_FALSE(audio->isMusicMute);
  EXPECT_TRUE(Shown(panel.goMusicOn));
}

// Two worlds share one preferences file in turn. The inner block ends the first world before the
// second opens the file, so the values can only have travelled through it.
TEST_F(SettingsPanelTest, TheSettingsLastAcrossAStartOnTheSamePreferences) {
  testing_support::TempFolder folder("mf-settings");
  {
    engine::World first(std::make_unique<engine::VirtualClock>());
    // PlayerPrefs works on the current world, so the scope is needed to turn the toggles away from
    // the fixture's own world.
    const engine::World::Scope inFirst(first);
    PlayerPrefs::Use(first, engine::Prefs::Open(folder / "prefs.db"));
    // No marks and no audio or vibration controllers exist in this world: the toggles must still
    // store their values without them.
    auto& panel = first.CreateObject("SettingPanel").AddComponent<SettingPanelController>();
    first.Frame();
    panel.ToggleSound();
    panel.ToggleVibration();
    panel.ToggleFullscreen();
  }
  engine::World next(std::make_unique<engine::VirtualClock>());
  const engine::World::Scope inNext(next);
  PlayerPrefs::Use(next, engine::Prefs::Open(folder / "prefs.db"));
  auto& sound = next.CreateObject("AudioController").AddComponent<AudioController>();
  auto& taps = next.CreateObject("VibrationController").AddComponent<VibrationController>();
  next.CreateObject("WindowSettings").AddComponent<WindowSettings>();
  next.Frame();
  EXPECT_TRUE(sound.isSfxMute);
  // Music was not toggled, so it keeps its default of on, which shows that the settings are stored
  // separately.
  EXPECT_FALSE(sound.isMusicMute);
  EXPECT_FALSE(taps.canVibrate);
  EXPECT_EQ(next.Service<engine::WindowState>().TakeFullscreenRequest(), true)
      << "the window goes fullscreen again at the start";
}

// Closing the popup sets the time scale back to 1, whatever paused the game. The list and the
// popup take turns: closing the list shows the popup again, even when the list was not opened from
// it.
TEST_F(SettingsPanelTest, CloseLetsTimeRunAndTheLanguageListBringsThePopupBack) {
  SettingPanelController& panel = MakeSettings();
  world.Frame();
  world.SetTimeScale(0.0f);
  panel.OnClickLanguageBtn();
  EXPECT_FALSE(panel.GetGameObject().activeSelf());
  EXPECT_TRUE(languages->GetGameObject().activeSelf());
  world.Frame();
  languages->OnClickCloseBtn();
  EXPECT_FALSE(languages->GetGameObject().activeSelf());
  EXPECT_TRUE(panel.GetGameObject().activeSelf());
  panel.Hide();
  languages->GetGameObject().SetActive(true);
  languages->OnClickCloseBtn();
  EXPECT_TRUE(panel.GetGameObject().activeSelf()) << "every close of the list brings it back";
  panel.OnClickCloseBtn();
  EXPECT_FALSE(panel.GetGameObject().activeSelf());
  EXPECT_EQ(world.GetTime().timeScale, 1.0f);
}

// In the template the list is a child of the popup, so switching off the root disables the list as
// well. Only the list's own close may bring the popup back; reacting to its being disabled would
// reopen a popup the menu has just hidden.
TEST_F(SettingsPanelTest, PuttingTheWholePopupAwayWithTheListOpenDoesNotReopenIt) {
  engine::GameObject* root = world.Service<engine::Templates>().Instantiate("UI/SettingPanel");
  ASSERT_NE(root, nullptr);
  world.Frame();
  auto* panel = root->GetComponent<SettingPanelController>();
  panel->OnClickLanguageBtn();
  root->SetActive(false);  // the menu hides its settings popup
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(SettingsPanelTest, PickingALanguageMarksItAndPickingTheCurrentOneDoesNothing) {
  LanguegePanelController& panel = MakeLanguages();
  panel.GetGameObject().SetActive(true);
  world.Frame();
  EXPECT_TRUE(Shown(panel.goSelects[0]));
  EXPECT_FALSE(Shown(panel.goSelects[1]));
  panel.OnClickSelectLanguageBtn(2);
  EXPECT_EQ(locale->localizationId, 2);
  EXPECT_EQ(PlayerPrefs::GetInt("localizationID", -1), 2);
  EXPECT_EQ(world.Service<engine::Localization>().SelectedLocale()->code, "de");
  EXPECT_TRUE(Shown(panel.goSelects[2]));
  EXPECT_FALSE(Shown(panel.goSelects[0]));
  // Plants a mark that is wrong on purpose. Had the second pick redrawn the marks, this one would
  // be switched off again.
  panel.goSelects[0]->SetActive(true);
  panel.OnClickSelectLanguageBtn(2);
  EXPECT_TRUE(Shown(panel.goSelects[0])) << "the current language: nothing is redone";
}

// A label asks for its text when it is enabled and again at a language change while it is open.
// The answer arrives some frames later, so each check steps two frames first.
TEST_F(SettingsPanelTest, ALanguageChangeRelabelsWhatIsOpen) {
  engine::GameObject& object = world.CreateObject("Caption");
  object.SetActive(false);  // fields set first, as a template sets them
  auto& text = object.AddComponent<engine::Text>();
  text.SetText("authored");
  object.AddComponent<LocalizedLabel>().key = "Mission_loading";
  object.SetActive(true);
  EXPECT_EQ(text.text(), "authored") << "kept until the answer comes";
  world.Frames(2);
  EXPECT_EQ(text.text(), "Moving up to the front...");
  locale->SetLanguege(1);
  world.Frames(2);
  EXPECT_EQ(text.text(), "En route vers le front...");
  // Closed labels are not relabelled; opened again, they catch up.
  object.SetActive(false);
  locale->SetLanguege(2);
  world.Frames(2);
  EXPECT_EQ(text.text(), "En route vers le front...");
  object.SetActive(true);
  world.Frames(2);
  // Being enabled starts a fresh lookup in the current language, so a label that missed a change
  // is right again once opened.
  EXPECT_NE(text.text(), "En route vers le front...");
}

TEST_F(SettingsPanelTest, TheAuthoredPopupWorksThroughItsButtons) {
  engine::LogCapture log;
  engine::GameObject* root = world.Service<engine::Templates>().Instantiate("UI/SettingPanel");
  ASSERT_NE(root, nullptr);
  world.Frames(3);
  // The template has to come up without a single log line. GoogleTest evaluates the streamed
  // message only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(log.Lines().empty()) << log.Texts().front();
  auto* panel = root->GetComponent<SettingPanelController>();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->mainMenuBtn->GetGameObject().activeSelf()) << "in a mission";
  panel->soundBtn->onClick.Invoke();
  EXPECT_EQ(PlayerPrefs::GetInt("sfx", -1), 0);
  EXPECT_TRUE(Shown(panel->goSoundOff));
  EXPECT_EQ(panel->versionTxt->text(), "Ver " + std::string(GameVersion()));

  panel->languageBtn->onClick.Invoke();
  // The root must stay active here because the list lives beneath it; only goContent is hidden.
  EXPECT_TRUE(root->activeSelf());
  EXPECT_FALSE(panel->goContent->activeSelf());
  auto* list = panel->goLanguagePanel->GetComponent<LanguegePanelController>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->languageBtns.size(), 3u);
  world.Frames(2);
  list->languageBtns[1]->onClick.Invoke();
  world.Frames(2);
  EXPECT_EQ(PlayerPrefs::GetInt("localizationID", -1), 1);
  EXPECT_EQ(root->FindChild("LanguagePanel/Title")->GetComponent<engine::Text>()->text(), "Langue")
      << "the open list is relabelled";
  list->closeBtn->onClick.Invoke();
  EXPECT_TRUE(panel->goContent->activeSelf());
  EXPECT_FALSE(panel->goLanguagePanel->activeSelf());
  world.Frames(2);
  EXPECT_EQ(root->FindChild("Box/Title")->GetComponent<engine::Text>()->text(), "Paramètres")
      << "the popup under it catches up when it shows again";
  world.SetTimeScale(0.0f);
  panel->closeBtn->onClick.Invoke();
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(world.GetTime().timeScale, 1.0f);
  // Opened in the main menu, it has no way back to it.
  world.SetActiveScene(world.CreateScene("MainMenu"));
  // Whether the main menu button appears is decided by the active scene at the time of showing, so
  // a popup created in a mission adapts when it is shown again.
  panel->Show();
  EXPECT_FALSE(panel->mainMenuBtn->GetGameObject().activeSelf());
}

// The silent backend records each clip it is asked to play, so the tests compare names instead of
// sound. AutoPlaySFX plays at its first frame and obeys the sound setting; SfxSource plays on each
// enable and does not.
TEST(OneShotSounds, AutoPlayFollowsTheSoundSettingAndSfxSourcePlaysOneOfItsClipsOnEveryEnable) {
  engine::World world{std::make_unique<engine::VirtualClock>()};
  const engine::World::Scope current(world);
  UseContentRoot(world);  // the game's clip catalogue
  engine::SilentAudioBackend* played = world.Service<engine::Audio>().Silent();
  ASSERT_NE(played, nullptr);
  const auto names = [played] {
    std::vector<std::string> out;
    for (const auto& sound : played->Played()) out.push_back(sound.clip.name());
    return out;
  };
  const auto makeAuto = [&world](const char* clip) {
    engine::GameObject& object = world.CreateObject(clip);
    object.AddComponent<engine::AudioSource>();
    // The clip is assigned after the component is added to an active object, which works because
    // playing waits for the next frame.
    object.AddComponent<AutoPlaySFX>().clip = engine::AudioClip::Named(clip);
  };
  makeAuto("PlayerHurt1");
  world.Frame();
  PlayerPrefs::SetInt("sfx", 0);
  makeAuto("PlayerHurt2");
  world.Frame();
  EXPECT_EQ(names(), (std::vector<std::string>{"PlayerHurt1"}));

  played->ClearPlayed();
  engine::GameObject& object = world.CreateObject("Clicks");
  // Switched off first so that adding SfxSource does not play before its clips are set.
  object.SetActive(false);
  object.AddComponent<engine::AudioSource>();
  auto& source = object.AddComponent<SfxSource>();
  source.clips = {engine::AudioClip::Named("PlayerHurt1"), engine::AudioClip::Named("PlayerHurt2")};
  for (int i = 0; i < 40; ++i) {
    object.SetActive(true);
    object.SetActive(false);
  }
  const auto heard = names();
  EXPECT_EQ(heard.size(), 40u) << "whatever the sound setting";
  // If both clips are equally likely, about 20 plays each are expected; five or fewer out of 40
  // has a chance below one in a million, so the bound leaves room for chance but catches a source
  // stuck on one clip.
  EXPECT_GT(std::count(heard.begin(), heard.end(), "PlayerHurt1"), 5);
  EXPECT_GT(std::count(heard.begin(), heard.end(), "PlayerHurt2"), 5);
  source.playOnAwake = false;
  object.SetActive(true);
  EXPECT_EQ(names().size(), 40u);
}

// The window's settings on a window that only exists as its state.
class WindowSettingsTest : public ::testing::Test {
 protected:
  engine::World world{std::make_unique<engine::VirtualClock>()};
  engine::World::Scope current{world};
  // Members are initialised in order of declaration, so the world must stand above this reference
  // to its service.
  engine::WindowState& window = world.Service<engine::WindowState>();
};

TEST_F(WindowSettingsTest, F11SwitchesFullscreenAndTheSettingFollowsTheWindow) {
  world.CreateObject("WindowSettings").AddComponent<WindowSettings>();
  world.Frame();
  EXPECT_EQ(window.TakeFullscreenRequest(), std::nullopt);
  auto& input = world.Service<engine::Input>();
  input.PressKey("F11");
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("fullscreen", -1), 1);
  EXPECT_EQ(window.TakeFullscreenRequest(), true);
  input.ReleaseKey("F11");
  world.Frame();
  EXPECT_EQ(window.TakeFullscreenRequest(), std::nullopt) << "held keys switch once";
  input.PressKey("F11");
  world.Frame();
  EXPECT_EQ(PlayerPrefs::GetInt("fullscreen", -1), 0);
  EXPECT_EQ(window.TakeFullscreenRequest(), false);
  // The desktop took it fullscreen by itself: the setting says so.
  window.ReportOpened({0, 0, 540, 960}, false);
  // Comes from the window, not from the player. The preference follows at once, without a frame,
  // so the next start matches what was last on screen.
  window.ReportFullscreen(true);
  EXPECT_EQ(PlayerPrefs::GetInt("fullscreen", -1), 1);
}

TEST_F(WindowSettingsTest, ThePlaceAndSizeAreKeptAndPutBackAtTheNextStart) {
  testing_support::TempFolder folder("mf-window");
  PlayerPrefs::Use(world, engine::Prefs::Open(folder / "prefs.db"));
  world.CreateObject("WindowSettings").AddComponent<WindowSettings>();
  world.Frame();
  window.ReportOpened({0, 0, 540, 960}, false);
  window.ReportPlacement({120, 80, 600, 1000});
  // The minimised report must come before the placement that goes with it: placements reported
  // while minimised are not saved, or the next start would put the window at -32000, out of sight.
  window.ReportMinimized(true);
  window.ReportPlacement({-32000, -32000, 160, 28});  // where a minimised window goes
  window.ReportMinimized(false);
  EXPECT_EQ(WindowSettings::SavedPlacement(), (engine::WindowPlacement{120, 80, 600, 1000}));

  engine::World next(std::make_unique<engine::VirtualClock>());
  const engine::World::Scope inNext(next);
  // Opened while the first world still exists, so the placement must already have been written
  // when it was reported, not when that world ends.
  PlayerPrefs::Use(next, engine::Prefs::Open(folder / "prefs.db"));
  next.CreateObject("WindowSettings").AddComponent<WindowSettings>();
  next.Frame();
  EXPECT_EQ(next.Service<engine::WindowState>().TakePlacementRequest(),
            (engine::WindowPlacement{120, 80, 600, 1000}));
}

TEST_F(WindowSettingsTest, ASizeAskedForOnTheCommandLineWinsAndABadSavedSizeIsIgnored) {
  WindowSettings::SavePlacement({10, 10, 600, 1000});
  auto& settings = world.CreateObject("WindowSettings").AddComponent<WindowSettings>();
  // Read at the first frame, so it has to be set before stepping. The saved placement stays
  // stored; it is merely not asked for.
  settings.restorePlacement = false;
  world.Frame();
  EXPECT_EQ(window.TakePlacementRequest(), std::nullopt);
  // One unusable value discards the whole placement, although the position and height are still
  // stored.
  PlayerPrefs::SetInt("windowWidth", 0);
  EXPECT_EQ(WindowSettings::SavedPlacement(), std::nullopt);
}

TEST_F(WindowSettingsTest, MinimisingHoldsTimeAndMusicAndRestoringGivesThemBack) {
  auto& audio = world.CreateObject("AudioController").AddComponent<AudioController>();
  auto& settings = world.CreateObject("WindowSettings").AddComponent<WindowSettings>();
  world.Frame();
  // A scale other than 1 shows that restoring gives back the value from before, not simply full
  // speed.
  world.SetTimeScale(0.5f);
  window.ReportOpened({0, 0, 540, 960}, false);
  window.ReportMinimized(true);
  EXPECT_TRUE(settings.IsHolding());
  EXPECT_EQ(world.GetTime().timeScale, 0.0f);
  EXPECT_TRUE(audio.musicSource->mute);
  const double before = world.GetTime().time;
  world.Frames(10);
  EXPECT_EQ(world.GetTime().time, before) << "no game time passes while minimised";
  window.ReportMinimized(false);
  EXPECT_EQ(world.GetTime().timeScale, 0.5f);
  EXPECT_FALSE(audio.musicSource->mute);
  // Music the player had muted by hand stays so.
  audio.musicSource->mute = true;
  window.ReportMinimized(true);
  window.ReportMinimized(false);
  EXPECT_TRUE(audio.musicSource->mute);
}

}  // namespace
}  // namespace game
