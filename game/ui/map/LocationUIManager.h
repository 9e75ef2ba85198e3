#pragma once
// The region view of the mission tab: one row of mission points per region,
// one region shown at a time. A point opens once the player's level reaches
// its mission; pressing an open point chooses that mission on the mission
// panel. The play button shows only while the shown region holds the chosen
// mission.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Singleton.h"

namespace game {

class LevelPointUIElement : public engine::Component {
  ENGINE_COMPONENT(LevelPointUIElement)

  std::int32_t level = 0;  // the mission this point chooses
  engine::Handle<engine::GameObject> goBtn;
  engine::Handle<engine::GameObject> goLock;
  engine::Handle<engine::GameObject> goSelect;

  template <typename F>
  static void Describe(F& f) {
    f.Add("level", &LevelPointUIElement::level);
    f.Add("goBtn", &LevelPointUIElement::goBtn);
    f.Add("goLock", &LevelPointUIElement::goLock);
    f.Add("goSelect", &LevelPointUIElement::goSelect);
  }

  // Chooses this mission at difficulty 0 and sets the mission panel up for it.
  void OnClickBtn();
  void Select(bool isSelect);

 protected:
  void OnStart() override;
};

class LocationUIElement : public engine::Component {
  ENGINE_COMPONENT(LocationUIElement)

  std::vector<engine::Handle<LevelPointUIElement>> points;
  engine::Handle<LevelPointUIElement> currentLevelPoint;  // the chosen one, when here

  template <typename F>
  static void Describe(F& f) {
    f.Add("points", &LocationUIElement::points);
  }

  // Marks the point of the chosen mission, and shows the play button when
  // it is one of this region's.
  void SetUpPoint();
};

class LocationUIManager : public Singleton<LocationUIManager> {
  ENGINE_COMPONENT(LocationUIManager)

  std::vector<engine::Handle<LocationUIElement>> locationUIElements;  // region r at r - 1
  engine::Handle<LocationUIElement> currentLocation;

  template <typename F>
  static void Describe(F& f) {
    f.Add("locationUIElements", &LocationUIManager::locationUIElements);
  }

  // Shows region `region` (from 1) in place of the one shown; nothing for a
  // region the view does not hold.
  void SelectLocation(std::int32_t region);
};

}  // namespace game
