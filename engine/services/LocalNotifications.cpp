/*
 * Keeps a schedule of notifications in memory and mirrors it to a JSON file. Construction loads
 * the file; scheduling and cancelling change only memory and mark it dirty, and the destructor and
 * each Update write a dirty schedule back. Update, which has to be called repeatedly, takes out
 * what has come due, moves repeating entries on, saves, and only then hands the due ones to the
 * show callback. Whatever is already due at the first Update counts as missed and is not shown.
 */
#include "engine/services/LocalNotifications.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/resources/TextAssets.h"

namespace engine {

namespace {

// Replaces `target` with `text`: a temporary file next to it, written,
// flushed to the disk and renamed over it, so that readers only ever see
// the old file or the new one. Empty on success, else why not.
std::string WriteNotificationFileAtomic(const std::filesystem::path& target,
                                        const std::string& text) {
  // An error here is dropped on purpose: without the folder, mkstemp fails next and its reason is
  // returned.
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // It must lie in the target's own folder, since rename cannot cross file systems. mkstemp
  // replaces the six X's in place, so temp then holds the real name: "a/n.json" is written as
  // "a/.n.json.tmp-" plus six characters.
  std::string temp = (target.parent_path() / ("." + target.filename().string() + ".tmp-XXXXXX"));
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return std::strerror(errno);
  const char* data = text.data();
  std::size_t left = text.size();
  std::string failure;
  while (left > 0 && failure.empty()) {
    // write may take only part of the data, so the loop goes on from where it stopped; a call
    // interrupted by a signal is simply repeated.
    const ssize_t n = ::write(fd, data, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = std::strerror(errno);
      break;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  // The data has to reach the disk before the rename, or a power cut could leave the new name on
  // an incomplete file.
  if (failure.empty() && ::fsync(fd) != 0) failure = std::strerror(errno);
  // Closed even after a failure, so that the descriptor does not leak; the first error is the one
  // reported.
  if (::close(fd) != 0 && failure.empty()) failure = std::strerror(errno);
  if (failure.empty() && ::rename(temp.c_str(), target.c_str()) != 0)
    failure = std::strerror(errno);
  if (!failure.empty()) ::unlink(temp.c_str());
  return failure;
}

// The keys must match those FromJson demands: a missing one makes Load drop the whole schedule.
nlohmann::ordered_json ToJson(const ScheduledNotification& entry) {
  const Notification& n = entry.notification;
  return {{"id", entry.id},
          {"channel", n.channel},
          {"title", n.title},
          {"body", n.body},
          {"smallIcon", n.smallIcon},
          {"largeIcon", n.largeIcon},
          {"at", FormatLocalTime(n.fireTime)},
          {"repeatSeconds", n.repeatSeconds}};
}

// One entry of the file; false when it is not one.
bool FromJson(const nlohmann::json& j, ScheduledNotification& out) {
  // On false, `out` may be partly filled, so the caller has to discard it.
  if (!j.is_object()) return false;
  const auto text = [&j](const char* name, std::string& field) {
    const auto it = j.find(name);
    if (it == j.end() || !it->is_string()) return false;
    field = it->get<std::string>();
    return true;
  };
  const auto id = j.find("id");
  const auto repeat = j.find("repeatSeconds");
  std::string at;
  Notification& n = out.notification;
  if (id == j.end() || !id->is_number_integer() || repeat == j.end() ||
      !repeat->is_number_integer() || !text("channel", n.channel) || !text("title", n.title) ||
      !text("body", n.body) || !text("smallIcon", n.smallIcon) || !text("largeIcon", n.largeIcon) ||
      !text("at", at) || !ParseLocalTime(at, n.fireTime))
    return false;
  out.id = id->get<std::int64_t>();
  n.repeatSeconds = repeat->get<std::int64_t>();
  return out.id > 0 && n.repeatSeconds >= 0;
}

}  // namespace

LocalNotifications::LocalNotifications(LocalNotificationsSettings settings)
    : file_(std::move(settings.file)),
      clock_(std::move(settings.clock)),
      show_(std::move(settings.show)) {
  Load();
}

LocalNotifications::~LocalNotifications() {
  Flush();
}

// All or nothing: a single bad entry also discards those read before it. A missing file is an
// ordinary empty schedule and logs nothing.
void LocalNotifications::Load() {
  const FileText read = ReadRegularFile(file_);
  if (read.missing) return;
  const auto corrupt = [this](std::string_view why) {
    Log::Warning("The scheduled notifications in {} cannot be read ({}): none are scheduled",
                 file_.string(), why);
    pending_.clear();
    nextId_ = 1;
  };
  if (!read.text) return corrupt(read.problem);
  // With exceptions off, malformed text gives a discarded value instead of throwing.
  const nlohmann::json root = nlohmann::json::parse(*read.text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return corrupt("not a JSON object");
  const auto next = root.find("nextId");
  const auto list = root.find("notifications");
  if (next == root.end() || !next->is_number_integer() || list == root.end() || !list->is_array())
    return corrupt("no schedule");
  nextId_ = std::max<std::int64_t>(1, next->get<std::int64_t>());
  for (const auto& item : *list) {
    ScheduledNotification entry;
    if (!FromJson(item, entry)) return corrupt("a notification is incomplete");
    // Keeps new ids clear of loaded ones even if the stored counter lags: nextId 3 with an entry
    // of id 7 gives 8.
    nextId_ = std::max(nextId_, entry.id + 1);
    pending_.push_back(std::move(entry));
  }
}

// After a failed write dirty_ stays set, so the next call tries again.
bool LocalNotifications::Flush() {
  if (!dirty_) return true;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const auto& entry : pending_) list.push_back(ToJson(entry));
  const nlohmann::ordered_json root = {{"nextId", nextId_}, {"notifications", std::move(list)}};
  // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
  // throw.
  const std::string failure = WriteNotificationFileAtomic(
      file_, root.dump(1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
  if (!failure.empty()) {
    Log::Error("The scheduled notifications cannot be written to {}: {}", file_.string(), failure);
    return false;
  }
  dirty_ = false;
  return true;
}

// A known id is overwritten in place. Channels are not part of what Flush writes.
void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
  for (auto& known : channels_)
    if (known.id == channel.id) {
      known = channel;
      return;
    }
  channels_.push_back(channel);
}

std::int64_t LocalNotifications::Schedule(const Notification& notification) {
  ScheduledNotification entry;
  entry.id = nextId_++;
  entry.notification = notification;
  // FromJson refuses a negative repeat, so saving one would cost the whole schedule at the next
  // load.
  if (entry.notification.repeatSeconds < 0) entry.notification.repeatSeconds = 0;
  pending_.push_back(std::move(entry));
  dirty_ = true;
  EmitTrace("scheduled", notification);
  return pending_.back().id;
}

// nextId_ is left alone, so ids of cancelled entries are not handed out again.
void LocalNotifications::CancelAll() {
  if (pending_.empty()) return;
  pending_.clear();
  dirty_ = true;
}

DateTime LocalNotifications::Now() const {
  return clock_ ? clock_() : WallClock::Current().Now();
}

// False means the entry does not repeat and the caller should erase it. Expects a fire time not
// after `now`.
bool LocalNotifications::MoveOnPast(ScheduledNotification& entry, const DateTime& now) {
  Notification& n = entry.notification;
  if (n.repeatSeconds <= 0) return false;
  const std::int64_t step = n.repeatSeconds * 1000;
  const std::int64_t at = ToCalendarMilliseconds(n.fireTime);
  const std::int64_t late = ToCalendarMilliseconds(now) - at;
  // Straight to the first time after now, however many were passed.
  n.fireTime = FromCalendarMilliseconds(at + (late / step + 1) * step);
  return true;
}

void LocalNotifications::Update() {
  const DateTime now = Now();
  const std::int64_t nowMs = ToCalendarMilliseconds(now);
  const bool first = !started_;
  started_ = true;
  std::vector<Notification> due;
  int missed = 0;
  for (std::size_t i = 0; i < pending_.size();) {
    ScheduledNotification& entry = pending_[i];
    if (ToCalendarMilliseconds(entry.notification.fireTime) > nowMs) {
      ++i;
      continue;
    }
    if (first) {
      ++missed;
      EmitTrace("missed", entry.notification);
    } else {
      // Copied before MoveOnPast changes the entry, so the notification shown keeps the time it
      // was due.
      due.push_back(entry.notification);
    }
    dirty_ = true;
    // After an erase the next entry sits at index i, so i advances only when the entry stays.
    if (MoveOnPast(entry, now))
      ++i;
    else
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (missed > 0)
    Log::Info("{} notifications came due while the game was closed and were not shown", missed);
  // Written before anything is shown: a crash from here on never shows one twice.
  Flush();
  // Works on the local copies, so a callback that schedules or cancels does not disturb this loop.
  // Without a callback, or when it returns false, the text goes to the log.
  for (const Notification& n : due) {
    EmitTrace("delivered", n);
    if (!show_ || !show_(n)) Log::Info("Notification: {} | {}", n.title, n.body);
  }
}

void LocalNotifications::EmitTrace(std::string_view event, const Notification& notification) {
  if (Trace* trace = CurrentTrace(); trace && trace->Enabled())
    trace->Emit("notification", {{"event", event},
                                 {"title", notification.title},
                                 {"at", FormatLocalTime(notification.fireTime)}});
}

}  // namespace engine
