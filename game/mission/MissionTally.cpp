/*
 * Counts a mission's kills, head shots and shots from bus messages, and finds its result and
 * length by polling the level and the player. Update drives it all: it keeps the bus subscription
 * current, stamps the start when a level is first seen and the end when the result settles. Handle
 * counts only between those two moments.
 */
#include "game/mission/MissionTally.h"

#include "engine/core/World.h"
#include "game/core/MessageManager.h"
#include "game/core/Singleton.h"
#include "game/mission/FightLinks.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"

namespace game {

namespace {

constexpr VellMessageType kCounted[] = {VellMessageType::OnKillEnermy, VellMessageType::OnHeadShoot,
                                        VellMessageType::OnShoot};

}  // namespace

std::string_view ToString(MissionResult result) {
  switch (result) {
    case MissionResult::Win:
      return "win";
    case MissionResult::Fail:
      return "fail";
    case MissionResult::Running:
      break;
  }
  // Running ends up here: a run reported before its mission ended counts as a timeout.
  return "timeout";
}

MissionTally::~MissionTally() {
  Leave();
}

void MissionTally::Join() {
  MessageManager* bus = RegisteredIn<MessageManager>(world_);
  // Runs every frame, so an unchanged bus must return here, or the tally would subscribe again
  // each time. A new bus, or none, drops the old one first.
  if (bus == bus_) return;
  Leave();
  bus_ = bus;
  if (bus_)
    for (const VellMessageType type : kCounted) bus_->AddSubcriber(type, this);
}

void MissionTally::Leave() {
  // The bus may have gone with its scene; only a registered one is told.
  if (bus_ && RegisteredIn<MessageManager>(world_) == bus_)
    for (const VellMessageType type : kCounted) bus_->RemoveSubcriber(type, this);
  bus_ = nullptr;
}

void MissionTally::Update() {
  Join();
  if (result_ != MissionResult::Running) return;
  const GameManager* manager = RegisteredIn<GameManager>(world_);
  const LevelControl* level = manager ? manager->levelControl.Get() : nullptr;
  if (!level) return;
  const double now = world_->GetTime().time;
  if (missionStart_ < 0.0) missionStart_ = now;
  if (IFightPlayer* player = FightLinks::Of(*world_).player.Get()) {
    health_ = player->Health();
    if (player->CurrentState() == PlayerState::Dead) result_ = MissionResult::Fail;
  }
  // Checked after the player's death, so a mission that is over in the same frame counts as a win.
  if (level->IsMissionOver()) result_ = MissionResult::Win;
  if (result_ != MissionResult::Running) missionEnd_ = now;
}

double MissionTally::Seconds() const {
  if (missionStart_ < 0.0) return 0.0;
  // A start at 12 and an end at 72 give 60, however much later this is asked.
  return (missionEnd_ >= 0.0 ? missionEnd_ : world_->GetTime().time) - missionStart_;
}

void MissionTally::Handle(const Message& message) {
  if (!InMission() || result_ != MissionResult::Running) return;
  switch (message.type) {
    case VellMessageType::OnKillEnermy:
      ++kills_;
      break;
    case VellMessageType::OnHeadShoot:
      ++headshots_;
      break;
    case VellMessageType::OnShoot:
      ++shots_;
      break;
    default:
      break;
  }
}

}  // namespace game
