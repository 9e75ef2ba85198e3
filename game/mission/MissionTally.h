#pragma once
// What one mission did, as a run reports it: how it ended, how long it took,
// and the kills, head shots and shots the bus announced. The tally listens to
// the world's message bus once it exists and reads the end of the mission
// from the level and the player.

#include <cstdint>
#include <string_view>

#include "game/core/Message.h"

namespace engine {
class World;
}

namespace game {

enum class MissionResult { Running, Win, Fail };

std::string_view ToString(MissionResult result);

class MissionTally final : public IMessageHandle {
 public:
  explicit MissionTally(engine::World& world) : world_(&world) {}
  MissionTally(const MissionTally&) = delete;
  MissionTally& operator=(const MissionTally&) = delete;
  ~MissionTally() override;

  // Once a frame: joins the bus when there is one, notices the mission scene
  // and how the mission stands.
  void Update();

  bool InMission() const { return missionStart_ >= 0.0; }
  MissionResult Result() const { return result_; }
  // Game seconds from the mission scene's load to its end (or to now).
  double Seconds() const;
  std::int32_t Kills() const { return kills_; }
  std::int32_t Headshots() const { return headshots_; }
  std::int32_t Shots() const { return shots_; }
  // The player's health, -1 before the player exists.
  std::int32_t Health() const { return health_; }

  void Handle(const Message& message) override;

 private:
  void Join();
  void Leave();

  engine::World* world_;
  class MessageManager* bus_ = nullptr;
  double missionStart_ = -1.0;
  double missionEnd_ = -1.0;
  MissionResult result_ = MissionResult::Running;
  std::int32_t kills_ = 0;
  std::int32_t headshots_ = 0;
  std::int32_t shots_ = 0;
  std::int32_t health_ = -1;
};

}  // namespace game
