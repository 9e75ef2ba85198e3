#pragma once
// The menu's top bar: the player's cash, gold and metal, redone whenever one
// of them changes.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/core/Message.h"
#include "game/ui/menu/BusSubscription.h"

namespace game {

class CurrencyBar : public engine::Component, public IMessageHandle {
  ENGINE_COMPONENT(CurrencyBar)

  engine::Handle<engine::Text> cashTxt;
  engine::Handle<engine::Text> goldTxt;
  engine::Handle<engine::Text> metalTxt;

  template <typename F>
  static void Describe(F& f) {
    f.Add("cashTxt", &CurrencyBar::cashTxt);
    f.Add("goldTxt", &CurrencyBar::goldTxt);
    f.Add("metalTxt", &CurrencyBar::metalTxt);
  }

  void Handle(const Message& message) override;
  void Refresh();

 protected:
  void OnEnable() override { Refresh(); }
  void OnStart() override;
  void OnDestroy() override;

 private:
  BusSubscription subscription_;
};

}  // namespace game
