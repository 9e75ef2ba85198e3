#pragma once
// A menu world for the world map's tests: the bus, the save's owner, the
// game's texts in English, and the map's templates made from content.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <string>
#include <string_view>

#include "LevelTestSupport.h"
#include "engine/locale/Localization.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizationManager.h"

namespace game::level_test {

class WorldMapTest : public MissionTest {
 protected:
  void SetUp() override {
    MissionTest::SetUp();
    engine::LocalizationSettings settings = GameLocalizationSettings();
    settings.systemLanguage = "en-GB";
    world.Service<engine::Localization>().Configure(std::move(settings));
    world.CreateObject("LocalizationManager").AddComponent<LocalizationManager>();
    world.Frames(2);
  }

  // The player has reached `level`; the save is changed directly, as a won
  // mission leaves it.
  void SetPlayerLevel(int playerLevel) { data->GetGameData().level = playerLevel; }

  // A copy of the map template `name`, checked to load without a problem.
  engine::GameObject& Spawn(std::string_view name) {
    engine::Templates& templates = world.Service<engine::Templates>();
    engine::GameObject* copy = templates.Instantiate(fmt::format("UI/Map/{}", name));
    EXPECT_TRUE(templates.Problems().empty())
        << fmt::format("{}", fmt::join(templates.Problems(), "\n"));
    if (!copy) throw std::runtime_error("no template " + std::string(name));
    return *copy;
  }

  template <typename C>
  static C& Part(engine::GameObject& root, std::string_view path) {
    engine::GameObject* o = path.empty() ? &root : root.FindChild(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    C* c = o->GetComponent<C>();
    if (!c) throw std::runtime_error("no component on " + std::string(path));
    return *c;
  }
  static bool Shown(engine::GameObject& root, std::string_view path) {
    engine::GameObject* o = root.FindChild(path);
    if (!o) throw std::runtime_error("no object " + std::string(path));
    return o->activeSelf();
  }
  static std::string TextOf(engine::GameObject& root, std::string_view path) {
    return Part<engine::Text>(root, path).text();
  }
};

}  // namespace game::level_test
