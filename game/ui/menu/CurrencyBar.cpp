/*
 * Shows the balances as plain numbers, refreshed on enable and on bus messages. The subscription
 * spans OnStart to OnDestroy, and every message kind leads to the same full Refresh.
 */
#include "game/ui/menu/CurrencyBar.h"

#include <string>

#include "game/data/DataController.h"

namespace game {
namespace {

constexpr VellMessageType kBalanceMessages[] = {
    VellMessageType::OnCashChange, VellMessageType::OnGoldChange, VellMessageType::OnMetalChange};

void ShowAmount(const engine::Handle<engine::Text>& label, std::int32_t amount) {
  if (engine::Text* text = label.Get()) text->SetText(std::to_string(amount));
}

}  // namespace

void CurrencyBar::OnStart() {
  subscription_.Subscribe(*this, kBalanceMessages);
}

void CurrencyBar::OnDestroy() {
  // The bus was given a pointer to this component, so it is withdrawn before the component goes
  // away.
  subscription_.Unsubscribe();
}

void CurrencyBar::Handle(const Message& /*message*/) {
  Refresh();
}

void CurrencyBar::Refresh() {
  const DataController* data = DataController::Instance();
  if (!data) return;
  ShowAmount(cashTxt, data->Cash());
  ShowAmount(goldTxt, data->Gold());
  ShowAmount(metalTxt, data->Metal());
}

}  // namespace game
