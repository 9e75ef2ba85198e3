#pragma once
// The bar of balances above the menu panels: gold, cash and metal. Panels
// that spend or earn ask it to refresh.

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/Singleton.h"

namespace game {

class TopBarController : public Singleton<TopBarController> {
  ENGINE_COMPONENT(TopBarController)

  engine::Handle<engine::Text> cashTxt;
  engine::Handle<engine::Text> goldTxt;
  engine::Handle<engine::Text> metalTxt;

  template <typename F>
  static void Describe(F& f) {
    f.Add("cashTxt", &TopBarController::cashTxt);
    f.Add("goldTxt", &TopBarController::goldTxt);
    f.Add("metalTxt", &TopBarController::metalTxt);
  }

  void UpdateText();

 protected:
  void OnStart() override { UpdateText(); }
};

}  // namespace game
