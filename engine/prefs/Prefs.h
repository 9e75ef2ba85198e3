#pragma once
// Persistent integer and text preferences by key: settings, one-off flags and
// counters that outlive the save record. One SQLite database file holds them.
//
// Every Set is written through at once in its own small transaction, in WAL
// mode with synchronous=NORMAL: some 20 to 30 microseconds, no wait for the
// disk, and a value once set survives a crash of the game. Batching Sets into
// one transaction would be cheaper per write but would lose every value since
// the last flush when the game crashes; at a handful of Sets a minute that
// saving is not worth it. Flush() additionally forces what has been written
// onto the disk, so that it also survives a power cut; the application calls
// it when it loses focus and when it quits.
//
// Opening never fails from the caller's point of view. A file that is not a
// usable preferences database is moved aside and replaced by an empty one; a
// folder that cannot hold the database at all leaves the store working in
// memory for the session (IsPersistent() false, FallbackReason() says why).
//
// A change the database does not take (locked by another process for longer
// than a second, a full or read-only disk, a file taken away) is not lost
// silently: the Set, Delete or Flush returns the reason, the first failure of
// a store writes one error line, and the change is kept in memory, so that
// this session reads it back as made. Every later change and every Flush
// first writes the kept ones again; what is still unwritten when the store
// closes is named in one more error line.
//
// Values the store never writes itself (an integer outside the 32-bit range,
// a NULL, a number where a text belongs; edited in by hand or by another
// program) read as not set: GetInt and GetString give their defaults and
// HasKey is false. Find and Entries show them as Kind::Unreadable with what
// is stored, so that tools can say so rather than show a wrong number.
// Main thread only, like the rest of the game logic.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What became of a change or a read: done, or why not.
struct PrefsResult {
  std::string error;  // empty when it worked
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

struct PrefsEntry {
  enum class Kind : std::uint8_t { Int, Text, Unreadable };
  std::string key;
  Kind kind = Kind::Int;
  int intValue = 0;  // Kind::Int
  // Kind::Text: the text. Kind::Unreadable: what is stored, as SQLite spells
  // it ("NULL" for none).
  std::string text;
};

class Prefs {
 public:
  // Opens or creates the database at file, whose folder must exist (see
  // CreateDataFolder). Always returns a usable store.
  static std::unique_ptr<Prefs> Open(const std::filesystem::path& file);
  // A store that lives in memory only, for tests and tools.
  static std::unique_ptr<Prefs> OpenInMemory();

  ~Prefs();
  Prefs(const Prefs&) = delete;
  Prefs& operator=(const Prefs&) = delete;

  // The stored integer, or defaultValue when the key is absent or holds
  // anything else.
  int GetInt(std::string_view key, int defaultValue = 0);
  PrefsResult SetInt(std::string_view key, int value);
  // The stored text, or defaultValue when the key is absent or holds
  // anything else.
  std::string GetString(std::string_view key, std::string_view defaultValue = "");
  PrefsResult SetString(std::string_view key, std::string_view value);

  // True when the key holds a value GetInt or GetString can read.
  bool HasKey(std::string_view key);
  PrefsResult DeleteKey(std::string_view key);
  PrefsResult DeleteAll();

  // The key's entry, whatever it holds; nothing when it is not set. A read
  // that fails also gives nothing, with the reason in `result` when given.
  std::optional<PrefsEntry> Find(std::string_view key, PrefsResult* result = nullptr);
  // Every stored value in key order, for tools that show them.
  std::vector<PrefsEntry> Entries(PrefsResult* result = nullptr);

  // Writes the changes kept after a failure and makes everything set so far
  // durable on disk (a WAL checkpoint, which syncs). Costs a disk flush: call
  // it on focus loss and quit, not per frame.
  PrefsResult Flush();

  // False when the values live only for this session (OpenInMemory, or the
  // fallback when the file could not be used).
  bool IsPersistent() const { return persistent_; }
  // Why Open kept the values in memory; empty when it did not.
  const std::string& FallbackReason() const { return fallbackReason_; }
  // Changes kept in memory because the database did not take them.
  std::size_t UnwrittenChangeCount() const {
    return unwritten_.size() + (unwrittenDeleteAll_ ? 1 : 0);
  }

 private:
  // The open connection with its prepared statements; defined with the code.
  struct Database;
  enum class ChangeKind : std::uint8_t { SetInt, SetText, Delete };
  struct Change {
    ChangeKind kind;
    int intValue = 0;
    std::string text;
  };

  Prefs(std::unique_ptr<Database> database, bool persistent);

  PrefsResult Apply(std::string_view key, ChangeKind kind, int intValue, std::string_view text);
  PrefsResult Write(std::string_view key, ChangeKind kind, int intValue, std::string_view text);
  PrefsResult WriteUnwritten();
  // Fills `out` (but its key) from the kept changes or the database; false
  // when the key is not set or the read failed.
  bool Lookup(std::string_view key, PrefsEntry& out, PrefsResult* result);

  // The reason of the operation that just failed. Writes one error line the
  // first time an operation of this store fails; later failures stay quiet
  // so that a broken disk does not flood the log every frame.
  PrefsResult Failure(std::string_view operation);

  std::unique_ptr<Database> database_;
  bool persistent_;
  bool reportedFailure_ = false;
  std::string fallbackReason_;
  // Changes the database has not taken yet, by key, and whether a DeleteAll
  // comes before them.
  std::map<std::string, Change, std::less<>> unwritten_;
  bool unwrittenDeleteAll_ = false;
};

}  // namespace engine
