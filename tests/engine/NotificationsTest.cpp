/*
 * Exercises the schedule of local notifications through its file, then the desktop notifier, the
 * text form of local times, and window placement and state. The fixture's folder, clock and list
 * of shown titles outlive each service, so closing one and opening another on the same file plays
 * a restart of the game. A service's first Update counts as the start and drops what is already
 * due; later ones show it. That is why tests call Update once before they move the clock past a
 * fire time.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/WallClock.h"
#include "engine/core/WindowState.h"
#include "engine/core/World.h"
#include "engine/services/DesktopNotifier.h"
#include "engine/services/LocalNotifications.h"
#include "engine/services/OutsideServices.h"
#include "support/TempFolder.h"

namespace engine {
namespace {

constexpr std::int64_t kWeek = 7 * 24 * 3600;

// Notifications on a hand-set calendar, kept in a file of the test's own,
// with what they show collected.
class NotificationsTest : public ::testing::Test {
 protected:
  // The lambdas hold `this` and read the fixture's clock at each call, so clock.Set reaches a
  // service that is already open. Returning true from show says the notification was displayed;
  // false sends it to the log instead.
  std::unique_ptr<LocalNotifications> Open() {
    LocalNotificationsSettings settings;
    settings.file = File();
    settings.clock = [this] { return clock.Now(); };
    settings.show = [this](const Notification& n) {
      shown.push_back(n.title);
      return true;
    };
    return std::make_unique<LocalNotifications>(std::move(settings));
  }
  std::filesystem::path File() const { return folder / "notifications.json"; }
  static Notification At(std::string title, const DateTime& when, std::int64_t repeat = 0) {
    Notification n;
    n.channel = "default_channel";
    n.title = std::move(title);
    // Built from n.title because `title` has been moved from by now.
    n.body = "body of " + n.title;
    n.fireTime = when;
    n.repeatSeconds = repeat;
    return n;
  }

  testing_support::TempFolder folder{"mf-notify"};
  ManualWallClock clock{DateTime{2027, 1, 6, 9, 0, 0, 0}};
  std::vector<std::string> shown;
};

TEST_F(NotificationsTest, ANotificationIsShownOnceWhenItsTimeComesAndARepeatMovesOn) {
  auto service = Open();
  service->Update();  // the start
  service->Schedule(At("once", {2027, 1, 6, 11, 0, 0, 0}));
  service->Schedule(At("weekly", {2027, 1, 6, 20, 0, 0, 0}, kWeek));
  clock.Set({2027, 1, 6, 10, 59, 59, 0});
  service->Update();
  EXPECT_TRUE(shown.empty());
  // Nine hours late for "once" and on the minute for "weekly": a late one is still shown as long
  // as the service was running when its time came.
  clock.Set({2027, 1, 6, 20, 0, 0, 0});
  service->Update();
  // A second look at the same moment must add nothing, since "once" is gone and "weekly" has moved
  // a week ahead.
  service->Update();
  EXPECT_EQ(shown, (std::vector<std::string>{"once", "weekly"}));
  const auto pending = service->Pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].notification.fireTime, (DateTime{2027, 1, 13, 20, 0, 0, 0}));
}

TEST_F(NotificationsTest, OneWhoseTimePassedWhileTheGameWasClosedIsDroppedAtTheNextStart) {
  {
    auto service = Open();
    service->Update();
    service->Schedule(At("once", {2027, 1, 6, 11, 0, 0, 0}));
    service->Schedule(At("weekly", {2027, 1, 6, 20, 0, 0, 0}, kWeek));
    service->Schedule(At("later", {2027, 2, 1, 11, 0, 0, 0}));
  }
  // Closed for three weeks: the weekly one missed three of its times.
  clock.Set({2027, 1, 27, 21, 0, 0, 0});
  auto service = Open();
  LogCapture log;
  service->Update();
  EXPECT_TRUE(shown.empty()) << "nothing missed is shown, not even once";
  // The count is of notifications, not of missed times: "once" and "weekly" make 2, however many
  // weeks went by.
  EXPECT_TRUE(
      log.Contains("2 notifications came due while the game was closed and were not shown"));
  const auto pending = service->Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[0].notification.title, "weekly");
  // Whole weeks from 6 January reach 27 January 20:00, an hour before the clock's 21:00, so the
  // first time still ahead is 3 February at the same hour.
  EXPECT_EQ(pending[0].notification.fireTime, (DateTime{2027, 2, 3, 20, 0, 0, 0}));
  EXPECT_EQ(pending[1].notification.title, "later");
  // And the next start sees the same: nothing is shown twice.
  service.reset();
  service = Open();
  service->Update();
  EXPECT_EQ(service->Pending().size(), 2u);
  EXPECT_TRUE(shown.empty());
}

TEST_F(NotificationsTest, ShownOnesAreWrittenOffBeforeTheyAreShown) {
  auto service = Open();
  service->Update();
  service->Schedule(At("once", {2027, 1, 6, 11, 0, 0, 0}));
  // Puts the entry on disk now, so the 0 found later can only come from its removal and not from a
  // file never written.
  service->Flush();
  // What the file holds at the moment of showing is what a crash would leave.
  std::vector<std::size_t> onDiskWhenShown;
  LocalNotificationsSettings settings;
  settings.file = File();
  settings.clock = [this] { return clock.Now(); };
  auto* probe = &onDiskWhenShown;
  auto file = File();
  // Opens a second service on the same file from inside the callback, only to count what is stored
  // there; it never calls Update, so it shows nothing itself.
  settings.show = [probe, file](const Notification&) {
    LocalNotificationsSettings readBack;
    readBack.file = file;
    probe->push_back(LocalNotifications(std::move(readBack)).Pending().size());
    return true;
  };
  service.reset();
  clock.Set({2027, 1, 6, 10, 0, 0, 0});
  LocalNotifications reopened(std::move(settings));
  // The start falls at 10:00, an hour before the entry is due. Without this look the one at 12:00
  // would be the first, and the entry would be dropped as missed.
  reopened.Update();
  clock.Set({2027, 1, 6, 12, 0, 0, 0});
  reopened.Update();
  // One element means it was shown once, and its value 0 that the file no longer held the entry at
  // that moment.
  EXPECT_EQ(onDiskWhenShown, (std::vector<std::size_t>{0}));
}

TEST_F(NotificationsTest, OneTheDesktopCannotShowIsLoggedInstead) {
  LocalNotificationsSettings settings;
  settings.file = File();
  settings.clock = [this] { return clock.Now(); };
  int asked = 0;
  // Counts the call and returns false, as the incremented count is never below 0.
  settings.show = [&asked](const Notification&) { return ++asked < 0; };
  LocalNotifications service(std::move(settings));
  service.Update();
  service.Schedule(At("unseen", {2027, 1, 6, 9, 30, 0, 0}));
  // Set to exactly the fire time: a notification is due at that second, not after it.
  clock.Set({2027, 1, 6, 9, 30, 0, 0});
  LogCapture log;
  service.Update();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Notification: unseen | body of unseen"}));
}

TEST_F(NotificationsTest, TheScheduleSurvivesARestartWithItsIdsAndCancelClearsIt) {
  {
    auto service = Open();
    service->Update();
    EXPECT_EQ(service->Schedule(At("a", {2027, 1, 7, 11, 0, 0, 0}, kWeek)), 1);
    // Quotes, a separator and a four-byte UTF-8 character check that the file's escaping gives the
    // text back unchanged.
    EXPECT_EQ(service->Schedule(At("b \"quoted\" | 💥", {2027, 1, 7, 20, 0, 0, 0})), 2);
  }
  auto service = Open();
  const auto pending = service->Pending();
  ASSERT_EQ(pending.size(), 2u);
  EXPECT_EQ(pending[1].notification.title, "b \"quoted\" | 💥");
  EXPECT_EQ(pending[1].notification.body, "body of b \"quoted\" | 💥");
  EXPECT_EQ(pending[0].notification.repeatSeconds, kWeek);
  // Ids 1 and 2 were given out before the restart, so getting 3 shows that the next id is kept in
  // the file too.
  EXPECT_EQ(service->Schedule(At("c", {2027, 1, 8, 11, 0, 0, 0})), 3) << "ids are never reused";
  service->CancelAll();
  // No Flush is called, so the cancelled schedule must have reached the file by the time the
  // service is destroyed.
  service.reset();
  EXPECT_TRUE(Open()->Pending().empty());
}

TEST_F(NotificationsTest, AnUnreadableFileIsLoggedAndTakenAsEmptyThenReplaced) {
  // Four ways to be unreadable: JSON cut short, valid JSON of the wrong shape, the right shape
  // with an impossible date, and bytes that are not text. The last gives its length because a
  // plain C string would end at the leading zero byte.
  const std::vector<std::string> bad = {
      "{\"nextId\":3,\"notifications\":[{\"id\":1,\"title\":",  // cut short by a crash
      "[1,2,3]",
      "{\"nextId\":3,\"notifications\":[{\"id\":1,\"channel\":\"c\",\"title\":\"t\",\"body\":"
      "\"b\",\"smallIcon\":\"\",\"largeIcon\":\"\",\"at\":\"2027-02-30T11:00:00\","
      "\"repeatSeconds\":0}]}",  // no such day
      std::string("\0\xff\xfe", 3),
  };
  for (const std::string& text : bad) {
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << text;
    LogCapture log;
    auto service = Open();
    EXPECT_TRUE(service->Pending().empty()) << text;
    ASSERT_EQ(log.Lines().size(), 1u) << text;
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    service->Schedule(At("fresh", {2027, 1, 7, 11, 0, 0, 0}));
    service.reset();
    ASSERT_EQ(Open()->Pending().size(), 1u) << "the next change writes a good file";
  }
}

TEST_F(NotificationsTest, AScheduleThatCannotBeWrittenIsLoggedLeavesNoTemporaryAndTriesAgain) {
  // A folder where the file should be: the replacement cannot be renamed over it.
  std::filesystem::create_directories(File() / "in the way");
  auto service = Open();
  service->Schedule(At("new", {2027, 1, 8, 11, 0, 0, 0}));
  LogCapture log;
  EXPECT_FALSE(service->Flush());
  EXPECT_EQ(log.Lines().size(), 1u);
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
    ++entries;
  // The one entry is the blocking folder itself.
  EXPECT_EQ(entries, 1) << "no temporary file left beside it";
  std::filesystem::remove_all(File());
  // The failed Flush kept the change as unsaved, so once the way is clear it is written without
  // another Schedule.
  EXPECT_TRUE(service->Flush());
  EXPECT_EQ(Open()->Pending().size(), 1u);
}

TEST_F(NotificationsTest, EachOneScheduledShownOrMissedIsTraced) {
  World world;
  // The service is handed no world; it traces to the current one, which this scope sets.
  const World::Scope current(world);
  std::vector<std::string> lines;
  world.GetTrace().SetSink([&](std::string_view kind, const nlohmann::ordered_json& fields) {
    if (kind == "notification") lines.push_back(fields.dump());
  });
  {
    auto service = Open();
    service->Update();
    service->Schedule(At("a", {2027, 1, 6, 11, 0, 0, 0}));
    service->Schedule(At("b", {2027, 1, 6, 12, 0, 0, 0}));
    clock.Set({2027, 1, 6, 11, 30, 0, 0});
    service->Update();
  }
  clock.Set({2027, 1, 6, 13, 0, 0, 0});
  // "b" was still pending when the first service closed at 11:30. This look at 13:00 is the new
  // service's first, so it is traced as missed. In each line "at" is the scheduled time, not the
  // time of the look.
  Open()->Update();
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"({"event":"scheduled","title":"a","at":"2027-01-06T11:00:00"})",
                       R"({"event":"scheduled","title":"b","at":"2027-01-06T12:00:00"})",
                       R"({"event":"delivered","title":"a","at":"2027-01-06T11:00:00"})",
                       R"({"event":"missed","title":"b","at":"2027-01-06T12:00:00"})",
                   }));
}

TEST_F(NotificationsTest, TheWorldLooksAtItsNotificationsOnceASecondOfRealTime) {
  // Each frame advances this clock by 0.25 s, so four make the second between looks. The calendar
  // is separate and moves only by hand.
  World world(std::make_unique<VirtualClock>(0.25));
  const World::Scope current(world);
  // Set before the service is first asked for, so that its file lands in the test's folder.
  world.SetPersistentDataPath(folder.path());
  WallClockScope calendar(world, clock);
  Notifications& service = world.Service<OutsideServices>().GetNotifications();
  world.Frame();
  service.Schedule(At("soon", {2027, 1, 6, 9, 0, 2, 0}));
  LogCapture log;
  // From 09:00:00 to 09:00:03, one second past the fire time.
  clock.AdvanceSeconds(3);
  world.Frames(4);  // one second: one look
  EXPECT_TRUE(log.Contains("Notification: soon | body of soon")) << "logged without a desktop";
  EXPECT_TRUE(service.Pending().empty());
}

TEST(LocalTimeText, ReadsBackWhatItWritesAndRefusesAnythingElse) {
  DateTime t;
  ASSERT_TRUE(ParseLocalTime(FormatLocalTime({2028, 2, 29, 23, 5, 9, 0}), t));
  EXPECT_EQ(t, (DateTime{2028, 2, 29, 23, 5, 9, 0}));
  // In turn: 29 February in a common year, a space for the T, hour 24, fields without leading
  // zeros, a sign among the digits, a trailing zone letter, and empty text.
  for (const char* bad : {"2027-02-29T11:00:00", "2027-01-06 11:00:00", "2027-01-06T24:00:00",
                          "2027-1-6T11:00:00", "+027-01-06T11:00:00", "2027-01-06T11:00:00Z", ""})
    EXPECT_FALSE(ParseLocalTime(bad, t)) << bad;
}

TEST(DesktopNotifierPath, FindsOnlyExecutableFilesInAbsoluteFolders) {
  testing_support::TempFolder a("mf-path-a");
  testing_support::TempFolder b("mf-path-b");
  std::ofstream(a / "notify-send") << "not executable";
  std::ofstream(b / "notify-send") << "#!/bin/sh\n";
  ::chmod((b / "notify-send").c_str(), 0755);
  // Four entries: a relative folder, one whose file lacks the execute bit, an empty one, and the
  // only one that qualifies.
  const std::string path = "relative:" + a.path().string() + "::" + b.path().string();
  EXPECT_EQ(FindProgramOnPath("notify-send", path), b / "notify-send");
  EXPECT_EQ(FindProgramOnPath("notify-send", a.path().string()), std::nullopt);
  EXPECT_EQ(FindProgramOnPath("../notify-send", b.path().string()), std::nullopt);
  EXPECT_EQ(FindProgramOnPath("notify-send", ""), std::nullopt);
}

TEST(DesktopNotifierShow, PassesTitleAndBodyAsWordsOfTheirOwnWithoutAShell) {
  testing_support::TempFolder bin("mf-notify-bin");
  const std::filesystem::path heard = bin / "heard";
  {
    std::ofstream script(bin / "notify-send");
    // Prints each argument in brackets on its own line, into a temporary name that is then moved
    // to `heard`. The wait below can therefore take the file's existence as proof that it is
    // complete.
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"" << heard.string()
           << ".tmp\"\nmv \"" << heard.string() << ".tmp\" \"" << heard.string() << "\"\n";
  }
  ::chmod((bin / "notify-send").c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = oldPath ? oldPath : "";
  ::setenv("PATH", bin.path().c_str(), 1);
  // The program is looked up at construction: this notifier stays available after PATH changes,
  // and `without` stays unavailable once PATH is restored.
  const DesktopNotifier notifier("Marrowfield");
  ::setenv("PATH", (bin / "heard").c_str(), 1);  // a folder with no notify-send
  const DesktopNotifier without("Marrowfield");
  ::setenv("PATH", saved.c_str(), 1);
  EXPECT_FALSE(without.Available());
  EXPECT_FALSE(without.Show("x", "y"));
  ASSERT_TRUE(notifier.Available());
  ASSERT_TRUE(notifier.Show("-t 0; touch pwned", "$(touch pwned) `x` 💥 "));
  // The script runs on its own; wait for what it heard (bounded).
  for (int i = 0; i < 1000 && !std::filesystem::exists(heard); ++i) ::usleep(10'000);
  // The wait allows about 10 s (1000 sleeps of 10 ms). If the script never finished, the stream
  // yields empty text and the comparison fails.
  std::ifstream in(heard);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The "--" ends the options, so a title starting with "-t" arrives as text. The trailing space
  // shows that words are neither split nor trimmed.
  EXPECT_EQ(text, "[--app-name=Marrowfield]\n[--]\n[-t 0; touch pwned]\n[$(touch pwned) `x` 💥 ]\n");
  EXPECT_FALSE(std::filesystem::exists("pwned"));
}

TEST(WindowPlacementOnDisplays, APlaceOffEveryDisplayIsNotReachable) {
  const std::vector<WindowPlacement> displays = {{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  struct Case {
    WindowPlacement placement;
    bool reachable;
  };
  // What counts is whether enough of the title bar can be grabbed. At x -500 a 540 wide window
  // still shows 40 pixels, while at -600 it ends at -60. At y 1070 only 10 pixels remain above the
  // bottom edge at 1080, which is too little. The lower part may hang off: the second case reaches
  // y 1460 on a display that ends at 1024.
  const Case cases[] = {
      {{100, 100, 540, 960}, true},    {{3000, 500, 540, 960}, true},  // on the second display
      {{3300, 100, 540, 960}, false},   // off its right edge but for a sliver
      {{-500, 100, 540, 960}, true},    // mostly off to the left, its right end still there
      {{-600, 100, 540, 960}, false},   // wholly off to the left
      {{100, 1070, 540, 960}, false},   // title bar below the bottom
      {{100, -40, 540, 960}, false},    // title bar above the top
      {{5000, 5000, 540, 960}, false},  // a display unplugged since
      {{100, 100, 0, 960}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsOnSomeDisplay(c.placement, displays), c.reachable)
        << c.placement.x << "," << c.placement.y;
  EXPECT_FALSE(IsOnSomeDisplay({100, 100, 540, 960}, {}));
}

TEST(WindowStateReports, OnlyChangesAreToldAndNoPlaceIsReportedWhileFullscreen) {
  World world;
  WindowState& state = world.Service<WindowState>();
  std::vector<WindowEventKind> heard;
  state.AddListener([&](const WindowEvent& e) { heard.push_back(e.kind); });
  state.ReportOpened({10, 10, 540, 960}, false);
  state.ReportPlacement({10, 10, 540, 960});
  state.ReportPlacement({20, 10, 540, 960});
  state.ReportFullscreen(true);
  state.ReportPlacement({0, 0, 1920, 1080});
  state.ReportFullscreen(true);
  state.ReportFullscreen(false);
  state.ReportMinimized(true);
  state.ReportMinimized(false);
  // Nine reports give five events. The silent ones are the opening, the unchanged place, the place
  // given during fullscreen and the repeated fullscreen.
  EXPECT_EQ(heard,
            (std::vector<WindowEventKind>{WindowEventKind::Placed, WindowEventKind::Fullscreen,
                                          WindowEventKind::Fullscreen, WindowEventKind::Minimized,
                                          WindowEventKind::Minimized}));
  // Still the last place from before fullscreen, not the 1920 by 1080 reported during it.
  EXPECT_EQ(state.Placement(), (WindowPlacement{20, 10, 540, 960}));
  state.RequestFullscreen(true);
  EXPECT_EQ(state.TakeFullscreenRequest(), true);
  EXPECT_EQ(state.TakeFullscreenRequest(), std::nullopt) << "a request is carried out once";
}

}  // namespace
}  // namespace engine
