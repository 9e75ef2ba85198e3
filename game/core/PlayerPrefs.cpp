#include "game/core/PlayerPrefs.h"

#include "engine/prefs/Prefs.h"

namespace game {
namespace {
std::unique_ptr<engine::Prefs>& Current() {
  static std::unique_ptr<engine::Prefs> store;
  return store;
}
}  // namespace

void PlayerPrefs::Use(std::unique_ptr<engine::Prefs> store) {
  Current() = std::move(store);
}

engine::Prefs& PlayerPrefs::Store() {
  auto& s = Current();
  if (!s) s = engine::Prefs::OpenInMemory();
  return *s;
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
