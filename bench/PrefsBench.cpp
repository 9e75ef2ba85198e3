// What a preference write costs, to choose between writing each Set through
// at once and batching Sets into one transaction committed on Flush().
//
//   PrefsSetInt1000        the store as built: 1,000 SetInt of distinct keys,
//                          each its own transaction (WAL, synchronous=NORMAL)
//   PrefsSetInt1000Batched the alternative: the same 1,000 writes with the
//                          same schema, statement and settings, in one
//                          transaction, as a batch flushed at once would run
//   PrefsSetIntFlush       one SetInt followed by Flush(), the cost paid on
//                          focus loss and quit
//   PrefsGetInt            one GetInt of a stored key

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "support/TempFolder.h"

namespace {

constexpr int kKeyCount = 1000;

std::vector<std::string> MakeKeys() {
  std::vector<std::string> keys;
  keys.reserve(kKeyCount);
  for (int i = 0; i < kKeyCount; ++i) keys.push_back("bench_key_" + std::to_string(i));
  return keys;
}

void PrefsSetInt1000(benchmark::State& state) {
  const testing_support::TempFolder folder("marrowfield-prefs-bench-set");
  const auto keys = MakeKeys();
  auto prefs = engine::Prefs::Open(folder / "prefs.db");
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    prefs->DeleteAll();  // every round inserts new keys, as a first run would
    state.ResumeTiming();
    for (const auto& key : keys) prefs->SetInt(key, ++value);
  }
  state.SetItemsProcessed(state.iterations() * kKeyCount);
}
BENCHMARK(PrefsSetInt1000)->Unit(benchmark::kMicrosecond);

void PrefsSetIntFlush(benchmark::State& state) {
  const testing_support::TempFolder folder("marrowfield-prefs-bench-flush");
  auto prefs = engine::Prefs::Open(folder / "prefs.db");
  int value = 0;
  for (auto _ : state) {
    prefs->SetInt("music", ++value);
    prefs->Flush();
  }
}
BENCHMARK(PrefsSetIntFlush)->Unit(benchmark::kMicrosecond);

// The batching alternative, written against SQLite directly because the store
// does not batch: same table, statement and settings as the store uses.
void PrefsSetInt1000Batched(benchmark::State& state) {
  const testing_support::TempFolder folder("marrowfield-prefs-bench-batched");
  const auto keys = MakeKeys();
  sqlite3* db = nullptr;
  if (sqlite3_open((folder / "prefs.db").c_str(), &db) != SQLITE_OK) {
    state.SkipWithError("cannot open the database");
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; "
               "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
               "intValue INTEGER, textValue TEXT) WITHOUT ROWID",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v3(db,
                     "INSERT OR REPLACE INTO prefs (key, kind, intValue, textValue) "
                     "VALUES (?1, 0, ?2, NULL)",
                     -1, SQLITE_PREPARE_PERSISTENT, &insert, nullptr);
  int value = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    for (const auto& key : keys) {
      sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
      sqlite3_bind_int(insert, 2, ++value);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * kKeyCount);
  sqlite3_finalize(insert);
  sqlite3_close(db);
}
BENCHMARK(PrefsSetInt1000Batched)->Unit(benchmark::kMicrosecond);

void PrefsGetInt(benchmark::State& state) {
  const testing_support::TempFolder folder("marrowfield-prefs-bench-get");
  const auto keys = MakeKeys();
  auto prefs = engine::Prefs::Open(folder / "prefs.db");
  for (int i = 0; i < kKeyCount; ++i) prefs->SetInt(keys[static_cast<std::size_t>(i)], i);
  std::size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(prefs->GetInt(keys[next]));
    next = next + 1 == keys.size() ? 0 : next + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PrefsGetInt);

}  // namespace
