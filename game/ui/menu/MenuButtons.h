/*
 * Declares three components that each attach to the Button on their own object and answer its
 * press in OnClickBtn. Two of them also show progress read from the player's data, and hide their
 * object while the level is too low.
 */
#pragma once
// The menu's side buttons: the battle pass (level, experience bar, badge),
// base building (metal cost, progress bar, badge) and a toggled info panel.
// A press on the button on the same object opens what it names.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Message.h"
#include "game/ui/menu/BusSubscription.h"

namespace game {

// Holds no bus subscription: its bar, number and badge are worked out in OnEnable, so a change
// made while it is visible appears at the next enable.
class BattlePassBtn : public engine::Component {
  ENGINE_COMPONENT(BattlePassBtn)

  static constexpr std::int32_t kLevelRequire = 8;

  engine::Handle<engine::Image> fillImg;
  engine::Handle<engine::Text> levelTxt;
  engine::Handle<engine::GameObject> goNotification;

  template <typename F>
  static void Describe(F& f) {
    f.Add("fillImg", &BattlePassBtn::fillImg);
    f.Add("levelTxt", &BattlePassBtn::levelTxt);
    f.Add("goNotification", &BattlePassBtn::goNotification);
  }

  void OnClickBtn();

 protected:
  void OnEnable() override;
  void OnStart() override;
};

// Refresh serves both OnEnable and the bus, so it has to be safe to repeat.
class BuildBtn : public engine::Component, public IMessageHandle {
  ENGINE_COMPONENT(BuildBtn)

  static constexpr std::int32_t kLevelRequire = 7;

  engine::Handle<engine::Image> fillAmount;
  // Shows the full cost of the step, not the part still to pay.
  engine::Handle<engine::Text> metalTxt;
  engine::Handle<engine::GameObject> goNotification;

  template <typename F>
  static void Describe(F& f) {
    f.Add("fillAmount", &BuildBtn::fillAmount);
    f.Add("metalTxt", &BuildBtn::metalTxt);
    f.Add("goNotification", &BuildBtn::goNotification);
  }

  void Handle(const Message& message) override;
  void OnClickBtn();
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
  void OnStart() override;
  void OnDestroy() override;

 private:
  // Made in OnStart and dropped in OnDestroy, since the bus holds a pointer to this button.
  BusSubscription subscription_;
};

class InfoButton : public engine::Component {
  ENGINE_COMPONENT(InfoButton)

  static constexpr float kOpenTime = 0.2f;

  // The panel's own active flag is the open state; no copy is kept here.
  engine::Handle<engine::GameObject> goContent;

  template <typename F>
  static void Describe(F& f) {
    f.Add("goContent", &InfoButton::goContent);
  }

  void OnClickBtn();

 protected:
  void OnStart() override;
};

}  // namespace game
