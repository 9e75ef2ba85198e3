/*
 * Wires the two buttons of the revive offer and carries out the choice: a paid advert revives the
 * player and hides the popup, while closing hides it and opens the fail popup.
 */
#include "game/ui/results/RevivePopUp.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/mission/FightLinks.h"
#include "game/mission/MissionInterfaces.h"
#include "game/ui/GamePlayUIManager.h"

namespace game {

void RevivePopUp::OnStart() {
  // Guards against adding the listeners twice, which would make one click ask for two adverts.
  if (listening_) return;
  listening_ = true;
  const engine::Handle<RevivePopUp> self(this);
  if (engine::Button* button = freeAdsBtn.Get())
    button->onClick.AddListener([self] {
      if (RevivePopUp* popup = self.Get()) popup->OnClickFreeAdsBtn();
    });
  if (engine::Button* button = closeBtn.Get())
    button->onClick.AddListener([self] {
      if (RevivePopUp* popup = self.Get()) popup->OnClickCloseBtn();
    });
}

void RevivePopUp::Revive() {
  IRewardedAdverts* adverts = FightLinks::Of(GetWorld()).adverts.Get();
  if (!adverts) return;
  adverts->ShowRewarded(kAdvertPlacement,
                        [self = engine::Handle<RevivePopUp>(this)] {
                          // The advert ends later, when the popup may be gone; then nobody is
                          // revived and no event is logged. A missing player still lets the popup
                          // close and the event go out.
                          RevivePopUp* popup = self.Get();
                          if (!popup) return;
                          engine::World& world = popup->GetWorld();
                          if (IFightPlayer* player = FightLinks::Of(world).player.Get())
                            player->Revive();
                          popup->GetGameObject().SetActive(false);
                          if (IAnalyticsSink* analytics = MissionLinks::Of(world).analytics.Get())
                            analytics->LogEvent(kReviveEvent);
                        },
                        {});
}

void RevivePopUp::OnClickCloseBtn() {
  GetGameObject().SetActive(false);
  if (GamePlayUIManager* manager = uiManager.Get()) manager->OpenFailPopUp();
}

}  // namespace game
