/*
 * Forwards integer and text preference calls to an engine::Prefs store chosen at the moment of the
 * call. The keyed functions, DeleteAll and Save go through Store(), which takes the current
 * world's store from its PrefsSlot service, or one private to the thread when no world is current.
 * The same call may therefore reach another store once the current world changes.
 */
#include "game/core/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"

namespace game {
namespace {

struct PrefsSlot final : engine::WorldService {
  explicit PrefsSlot(engine::World&) {}
  std::unique_ptr<engine::Prefs> store;
};

}  // namespace

void PlayerPrefs::Use(engine::World& world, std::unique_ptr<engine::Prefs> store) {
  // Destroys the store held before: references returned earlier by StoreOf or Store end with it,
  // and its values are not carried over.
  world.Service<PrefsSlot>().store = std::move(store);
}

engine::Prefs& PlayerPrefs::StoreOf(engine::World& world) {
  auto& s = world.Service<PrefsSlot>().store;
  if (!s) s = engine::Prefs::OpenInMemory();
  return *s;
}

void PlayerPrefs::Use(std::unique_ptr<engine::Prefs> store) {
  if (engine::World* world = engine::World::Current()) {
    Use(*world, std::move(store));
    return;
  }
  // The store passed in is destroyed on return, and no slot changes.
  engine::Log::Error("Preferences cannot be used without a world");
}

engine::Prefs& PlayerPrefs::Store() {
  if (engine::World* world = engine::World::Current()) return StoreOf(*world);
  // Settings read or written outside every world belong to no game: they
  // stay in memory on this thread.
  thread_local std::unique_ptr<engine::Prefs> detached = engine::Prefs::OpenInMemory();
  thread_local bool told = false;
  if (!told) {
    told = true;
    engine::Log::Warning("Preferences used outside a world");
  }
  return *detached;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
  Store().SetInt(key, value);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  Store().SetString(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
  return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
  Store().DeleteAll();
}
void PlayerPrefs::Save() {
  Store().Flush();
}

}  // namespace game
