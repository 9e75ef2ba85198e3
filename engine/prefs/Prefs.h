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
// memory for the session. Main thread only, like the rest of the game logic.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct PrefsEntry {
  std::string key;
  bool isText = false;
  int intValue = 0;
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

  // The stored integer, or defaultValue when the key is absent or holds text.
  int GetInt(std::string_view key, int defaultValue = 0);
  void SetInt(std::string_view key, int value);
  // The stored text, or defaultValue when the key is absent or holds an integer.
  std::string GetString(std::string_view key, std::string_view defaultValue = "");
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Every stored value in key order, for tools that show them.
  std::vector<PrefsEntry> Entries();

  // Makes everything set so far durable on disk (a WAL checkpoint, which
  // syncs). Costs a disk flush: call it on focus loss and quit, not per frame.
  void Flush();

  // False when the values live only for this session (OpenInMemory, or the
  // fallback when the file could not be used).
  bool IsPersistent() const { return persistent_; }

 private:
  // The open connection with its prepared statements; defined with the code.
  struct Database;

  Prefs(std::unique_ptr<Database> database, bool persistent);

  // Writes one error line the first time an operation fails; later failures
  // of the same store stay quiet so that a broken disk does not flood the log
  // every frame.
  void ReportFailure(std::string_view operation);

  std::unique_ptr<Database> database_;
  bool persistent_;
  bool reportedFailure_ = false;
};

}  // namespace engine
