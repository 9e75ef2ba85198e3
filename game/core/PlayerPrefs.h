#pragma once
// The game's integer and text preferences (settings and one-off flags),
// kept in the engine's preferences store. Each world has its own store: the
// program opens it in the data folder when it makes the world and hands it
// over with Use(); until then values live in memory, so tests and tools need
// no files. The static functions use the current world's store
// (engine::World::Current).

#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Prefs;
class World;
}  // namespace engine

namespace game {

class PlayerPrefs {
 public:
  static void Use(engine::World& world, std::unique_ptr<engine::Prefs> store);
  static engine::Prefs& StoreOf(engine::World& world);
  // The current world's.
  static void Use(std::unique_ptr<engine::Prefs> store);
  static engine::Prefs& Store();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static void SetInt(std::string_view key, int value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();
};

}  // namespace game
