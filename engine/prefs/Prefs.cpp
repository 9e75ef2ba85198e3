#include "engine/prefs/Prefs.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// The kind column says which value column is meaningful.
constexpr int kKindInt = 0;
constexpr int kKindText = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, "
    "kind INTEGER NOT NULL, "
    "intValue INTEGER, "
    "textValue TEXT) WITHOUT ROWID";

// Long enough to ride out another copy of the game writing at the same
// moment, short enough that a stuck lock never looks like a hang.
constexpr int kBusyTimeoutMs = 1000;

// Resets a prepared statement and drops its bindings however the use ends, so
// that the next use starts clean and no read transaction is left open.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

  // Keys and values always travel as parameters, never as SQL text.
  bool BindText(int index, std::string_view text) {
    // A null pointer would bind SQL NULL; an empty view must stay "".
    const char* data = text.data() != nullptr ? text.data() : "";
    return sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
  }
  bool BindInt(int index, int value) {
    return sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
  }
  int Step() { return sqlite3_step(statement_); }

 private:
  sqlite3_stmt* statement_;
};

enum class OpenStatus {
  Ready,
  // The file is there but is no usable preferences database: not a database,
  // corrupt, or a table of the same name that our statements cannot use.
  Unreadable,
  // The file cannot be opened or written for reasons outside it: missing or
  // read-only folder, full disk, a lock held elsewhere, no memory.
  Unavailable,
};

OpenStatus StatusFor(int resultCode) {
  switch (resultCode & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    // Plain SQL errors while setting up come from a schema we cannot use.
    case SQLITE_ERROR:
      return OpenStatus::Unreadable;
    default:
      return OpenStatus::Unavailable;
  }
}

std::string ErrorText(sqlite3* db, int resultCode) {
  return db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(resultCode);
}

std::int64_t UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
  std::filesystem::path result = file;
  result += std::string(suffix);
  return result;
}

// Moves an unreadable database out of the way together with its write-ahead
// log, which would otherwise be replayed into the fresh database. The
// shared-memory index is only a cache of the log and is removed.
std::error_code MoveAside(const std::filesystem::path& file, const std::filesystem::path& aside) {
  std::error_code error;
  std::filesystem::rename(file, aside, error);
  if (error) return error;
  const std::filesystem::path wal = WithSuffix(file, "-wal");
  if (std::filesystem::exists(wal, error)) {
    std::filesystem::rename(wal, WithSuffix(aside, "-wal"), error);
    if (error && !std::filesystem::remove(wal, error)) {
      return error ? error : std::make_error_code(std::errc::file_exists);
    }
  }
  std::filesystem::remove(WithSuffix(file, "-shm"), error);
  return {};
}

// A connection with the statements a store runs, prepared once and kept.
struct Store {
  // Declared first so that it is closed after the statements are finalised.
  Connection connection;
  Statement select;
  Statement setInt;
  Statement setText;
  Statement remove;
  Statement removeAll;
  Statement list;
};

struct OpenAttempt {
  OpenStatus status = OpenStatus::Unavailable;
  std::string reason;
};

// Opens location (a file name or ":memory:") and prepares everything a store
// needs. On success fills store; otherwise says why, and leaves nothing open
// so that the file can be moved. The file is only checked, never changed,
// until it has proved usable, so that a file moved aside keeps its bytes.
OpenAttempt TryOpen(const std::string& location, Store& store) {
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(location.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Connection connection(raw);
  if (rc != SQLITE_OK) return {OpenStatus::Unavailable, ErrorText(raw, rc)};
  sqlite3* db = connection.get();
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  const auto fail = [db](int code) { return OpenAttempt{StatusFor(code), sqlite3_errmsg(db)}; };

  // The database holds a few hundred rows at most, so checking all of it
  // costs next to nothing and catches damage past the header now rather than
  // as failed reads in the middle of a mission.
  {
    sqlite3_stmt* rawCheck = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &rawCheck, nullptr);
    const Statement check(rawCheck);
    if (rc != SQLITE_OK) return fail(rc);
    rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail(rc);
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
    if (verdict == nullptr || std::string_view(verdict) != "ok") {
      return {OpenStatus::Unreadable, verdict != nullptr ? verdict : "integrity check failed"};
    }
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    return {OpenStatus::Unavailable, "the file is read-only"};
  }

  // A no-op when the table is there; fails when something else of that name
  // is, and then the statements below could not work either.
  rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  // The kind literals are kKindInt and kKindText.
  static_assert(kKindInt == 0 && kKindText == 1);
  const std::pair<const char*, Statement*> statements[] = {
      {"SELECT kind, intValue, textValue FROM prefs WHERE key = ?1", &store.select},
      {"INSERT OR REPLACE INTO prefs (key, kind, intValue, textValue) VALUES (?1, 0, ?2, NULL)",
       &store.setInt},
      {"INSERT OR REPLACE INTO prefs (key, kind, intValue, textValue) VALUES (?1, 1, NULL, ?2)",
       &store.setText},
      {"DELETE FROM prefs WHERE key = ?1", &store.remove},
      {"DELETE FROM prefs", &store.removeAll},
      {"SELECT key, kind, intValue, textValue FROM prefs ORDER BY key", &store.list},
  };
  for (const auto& [sql, statement] : statements) {
    sqlite3_stmt* prepared = nullptr;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
    statement->reset(prepared);
    if (rc != SQLITE_OK) {
      const OpenAttempt attempt = fail(rc);
      store = Store{};
      return attempt;
    }
  }

  // WAL with synchronous=NORMAL: a commit appends to the log without waiting
  // for the disk, yet the database can never be left half-written. A file
  // system that cannot do WAL keeps the rollback journal, which is slower but
  // just as safe, so the answer is not checked. The file has proved good by
  // now, so a failure here is never a reason to move it aside.
  rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) {
    OpenAttempt attempt{OpenStatus::Unavailable, sqlite3_errmsg(db)};
    store = Store{};
    return attempt;
  }

  store.connection = std::move(connection);
  return {OpenStatus::Ready, {}};
}

// Reads the kind and value columns, from `first` on, of the current row.
// Only what this store writes reads as a value; anything else is unreadable.
void ReadValue(sqlite3_stmt* row, int first, PrefsEntry& out) {
  const bool kindIsInt = sqlite3_column_type(row, first) == SQLITE_INTEGER;
  const int kind = kindIsInt ? sqlite3_column_int(row, first) : -1;
  const int column = kind == kKindText ? first + 2 : first + 1;
  const int type = sqlite3_column_type(row, column);
  if (kind == kKindInt && type == SQLITE_INTEGER) {
    const sqlite3_int64 value = sqlite3_column_int64(row, column);
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) {
      out.kind = PrefsEntry::Kind::Int;
      out.intValue = static_cast<int>(value);
      return;
    }
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
  out.kind = kind == kKindText && type == SQLITE_TEXT ? PrefsEntry::Kind::Text
                                                      : PrefsEntry::Kind::Unreadable;
  if (type == SQLITE_NULL)
    out.text = "NULL";
  else
    out.text.assign(text != nullptr ? text : "", size);
}

}  // namespace

struct Prefs::Database : Store {};

Prefs::Prefs(std::unique_ptr<Database> database, bool persistent)
    : database_(std::move(database)), persistent_(persistent) {}

std::unique_ptr<Prefs> Prefs::OpenInMemory() {
  auto database = std::make_unique<Database>();
  const OpenAttempt attempt = TryOpen(":memory:", *database);
  if (attempt.status != OpenStatus::Ready) {
    // Only a machine out of memory gets here; the store then keeps what it
    // is given among its unwritten changes and reports every write as failed.
    Log::Error("Preferences could not be opened in memory: {}", attempt.reason);
    database.reset();
  }
  return std::unique_ptr<Prefs>(new Prefs(std::move(database), false));
}

std::unique_ptr<Prefs> Prefs::Open(const std::filesystem::path& file) {
  auto database = std::make_unique<Database>();
  OpenAttempt attempt = TryOpen(file.string(), *database);

  if (attempt.status == OpenStatus::Unreadable) {
    const std::filesystem::path aside =
        WithSuffix(file, ".unreadable-" + std::to_string(UnixSeconds()));
    if (const std::error_code error = MoveAside(file, aside)) {
      attempt = {OpenStatus::Unavailable,
                 "it is unreadable and could not be moved aside (" + error.message() + ")"};
    } else {
      Log::Warning("Preferences file {} is unreadable; moved it to {} and started empty",
                   file.string(), aside.string());
      attempt = TryOpen(file.string(), *database);
    }
  }

  if (attempt.status == OpenStatus::Ready) {
    return std::unique_ptr<Prefs>(new Prefs(std::move(database), true));
  }
  Log::Error("Preferences cannot be stored in {}: {}; keeping them in memory for this session",
             file.string(), attempt.reason);
  auto fallback = OpenInMemory();
  fallback->fallbackReason_ = attempt.reason.empty() ? "unknown error" : attempt.reason;
  return fallback;
}

Prefs::~Prefs() {
  if (UnwrittenChangeCount() == 0 || WriteUnwritten()) return;
  const std::size_t lost = UnwrittenChangeCount();
  Log::Error("Preferences: {} change{} could not be stored and {} lost", lost, lost == 1 ? "" : "s",
             lost == 1 ? "is" : "are");
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
  PrefsEntry entry;
  if (!Lookup(key, entry, nullptr) || entry.kind != PrefsEntry::Kind::Int) return defaultValue;
  return entry.intValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  PrefsEntry entry;
  if (!Lookup(key, entry, nullptr) || entry.kind != PrefsEntry::Kind::Text)
    return std::string(defaultValue);
  return std::move(entry.text);
}

bool Prefs::HasKey(std::string_view key) {
  PrefsEntry entry;
  return Lookup(key, entry, nullptr) && entry.kind != PrefsEntry::Kind::Unreadable;
}

std::optional<PrefsEntry> Prefs::Find(std::string_view key, PrefsResult* result) {
  PrefsEntry entry;
  if (!Lookup(key, entry, result)) return std::nullopt;
  entry.key = std::string(key);
  return entry;
}

bool Prefs::Lookup(std::string_view key, PrefsEntry& out, PrefsResult* result) {
  if (const auto kept = unwritten_.find(key); kept != unwritten_.end()) {
    const Change& change = kept->second;
    if (change.kind == ChangeKind::Delete) return false;
    out.kind = change.kind == ChangeKind::SetInt ? PrefsEntry::Kind::Int : PrefsEntry::Kind::Text;
    out.intValue = change.intValue;
    out.text = change.text;
    return true;
  }
  if (unwrittenDeleteAll_ || !database_) return false;
  StatementUse use(database_->select.get());
  const int rc = use.BindText(1, key) ? use.Step() : SQLITE_ERROR;
  if (rc == SQLITE_ROW) {
    ReadValue(database_->select.get(), 0, out);
    return true;
  }
  if (rc != SQLITE_DONE) {
    PrefsResult failure = Failure("read");
    if (result) *result = std::move(failure);
  }
  return false;
}

PrefsResult Prefs::SetInt(std::string_view key, int value) {
  return Apply(key, ChangeKind::SetInt, value, {});
}

PrefsResult Prefs::SetString(std::string_view key, std::string_view value) {
  return Apply(key, ChangeKind::SetText, 0, value);
}

PrefsResult Prefs::DeleteKey(std::string_view key) {
  return Apply(key, ChangeKind::Delete, 0, {});
}

PrefsResult Prefs::DeleteAll() {
  unwritten_.clear();
  unwrittenDeleteAll_ = true;
  return WriteUnwritten();
}

PrefsResult Prefs::Apply(std::string_view key, ChangeKind kind, int intValue,
                         std::string_view text) {
  // Written straight through while nothing waits; otherwise after what waits,
  // so that a change never overtakes an older one.
  if (UnwrittenChangeCount() == 0) {
    PrefsResult result = Write(key, kind, intValue, text);
    if (!result)
      unwritten_.insert_or_assign(std::string(key), Change{kind, intValue, std::string(text)});
    return result;
  }
  unwritten_.insert_or_assign(std::string(key), Change{kind, intValue, std::string(text)});
  return WriteUnwritten();
}

PrefsResult Prefs::Write(std::string_view key, ChangeKind kind, int intValue,
                         std::string_view text) {
  if (!database_) return Failure("written");
  Statement& statement = kind == ChangeKind::SetInt    ? database_->setInt
                         : kind == ChangeKind::SetText ? database_->setText
                                                       : database_->remove;
  StatementUse use(statement.get());
  bool bound = use.BindText(1, key);
  if (kind == ChangeKind::SetInt) bound = bound && use.BindInt(2, intValue);
  if (kind == ChangeKind::SetText) bound = bound && use.BindText(2, text);
  if (!bound || use.Step() != SQLITE_DONE) return Failure("written");
  return {};
}

PrefsResult Prefs::WriteUnwritten() {
  if (unwrittenDeleteAll_) {
    if (!database_) return Failure("written");
    StatementUse use(database_->removeAll.get());
    if (use.Step() != SQLITE_DONE) return Failure("written");
    unwrittenDeleteAll_ = false;
  }
  while (!unwritten_.empty()) {
    const auto first = unwritten_.begin();
    const Change& change = first->second;
    if (PrefsResult result = Write(first->first, change.kind, change.intValue, change.text);
        !result)
      return result;
    unwritten_.erase(first);
  }
  return {};
}

std::vector<PrefsEntry> Prefs::Entries(PrefsResult* result) {
  std::vector<PrefsEntry> stored;
  if (database_ && !unwrittenDeleteAll_) {
    StatementUse use(database_->list.get());
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW) {
      sqlite3_stmt* row = database_->list.get();
      PrefsEntry e;
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
      e.key.assign(key ? key : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
      ReadValue(row, 1, e);
      stored.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
      PrefsResult failure = Failure("read");
      if (result) *result = std::move(failure);
    }
  }
  if (unwritten_.empty()) return stored;

  // The kept changes in place of what the database holds for their keys;
  // both are in key order (SQLite's and std::string's orders are bytewise).
  std::vector<PrefsEntry> out;
  out.reserve(stored.size() + unwritten_.size());
  auto kept = unwritten_.begin();
  for (auto& e : stored) {
    for (; kept != unwritten_.end() && kept->first < e.key; ++kept)
      if (kept->second.kind != ChangeKind::Delete) out.push_back(*Find(kept->first));
    if (kept != unwritten_.end() && kept->first == e.key) {
      if (kept->second.kind != ChangeKind::Delete) out.push_back(*Find(kept->first));
      ++kept;
      continue;
    }
    out.push_back(std::move(e));
  }
  for (; kept != unwritten_.end(); ++kept)
    if (kept->second.kind != ChangeKind::Delete) out.push_back(*Find(kept->first));
  return out;
}

PrefsResult Prefs::Flush() {
  if (PrefsResult result = WriteUnwritten(); !result) return result;
  if (!database_ || !persistent_) return {};
  const int rc = sqlite3_wal_checkpoint_v2(database_->connection.get(), nullptr,
                                           SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  // Busy means another connection is using the log right now; the values are
  // already committed and the next flush or close will checkpoint them.
  if (rc != SQLITE_OK && (rc & 0xff) != SQLITE_BUSY) return Failure("flushed");
  return {};
}

PrefsResult Prefs::Failure(std::string_view operation) {
  PrefsResult result{database_ ? sqlite3_errmsg(database_->connection.get()) : "no database"};
  if (result.error.empty()) result.error = "unknown error";
  if (reportedFailure_) return result;
  reportedFailure_ = true;
  if (operation == "written")
    Log::Error("Preferences could not be written: {}; keeping the change for this session",
               result.error);
  else
    Log::Error("Preferences could not be {}: {}", operation, result.error);
  return result;
}

}  // namespace engine
