#pragma once
// Going into one chosen mission, as the world map and the main menu's play
// button will do for a player: a new player's save staged at that mission,
// the mission and difficulty picked once the save has loaded, and the
// mission scene asked for from the main menu.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/data/GameDataSave.h"

namespace engine {
class World;
}

namespace app {

// Why mission `level` cannot be played from this content, or empty.
std::string MissingMission(std::int32_t level);

// Writes `record` as the save in `folder`; false, with the reason printed
// after `program`'s name, when it cannot be written.
bool StageSave(const std::filesystem::path& folder, const game::GameDataSave& record,
               std::string_view program);

class MissionChoice {
 public:
  MissionChoice(std::int32_t level, std::int32_t difficulty)
      : level_(level), difficulty_(difficulty) {}
  // Called once a frame, after the world's frame.
  void Step(engine::World& world);

 private:
  std::int32_t level_;
  std::int32_t difficulty_;
  bool chosen_ = false;
};

}  // namespace app
