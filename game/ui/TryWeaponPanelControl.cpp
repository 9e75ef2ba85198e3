/*
 * Fills and shows the weapon offer, then turns the player's answer into the start of the wave.
 * SetUp stores the weapon and activates the panel; the try button goes through a rewarded advert
 * and the skip button acts at once. Both paths end in Close, which deactivates the panel but keeps
 * the stored weapon.
 */
#include "game/ui/TryWeaponPanelControl.h"

#include <fmt/format.h>

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/data/DataController.h"
#include "game/mission/FightLinks.h"
#include "game/mission/GameManager.h"
#include "game/mission/LevelControl.h"
#include "game/mission/MissionInterfaces.h"
#include "game/ui/LocalizationManager.h"

namespace game {
namespace {

constexpr std::string_view kTryWeaponPlacement = "TryWeapon";

// Base and values outside the enum both give an empty label.
std::string_view TagLabel(std::int32_t tag) {
  switch (static_cast<BuyTag>(tag)) {
    case BuyTag::Offer:
      return "OFFER";
    case BuyTag::Premium:
      return "PREMIUM";
    case BuyTag::Base:
      break;
  }
  return "";
}

}  // namespace

void TryWeaponPanelControl::OnStart() {
  // Guards against adding the listeners twice, which would make one tap run its handler twice.
  if (listening_) return;
  listening_ = true;
  const engine::Handle<TryWeaponPanelControl> self(this);
  if (engine::Button* button = tryBtn.Get())
    button->onClick.AddListener([self] {
      if (TryWeaponPanelControl* panel = self.Get()) panel->OnClickTryWeaponBtn();
    });
  if (engine::Button* button = skipBtn.Get())
    button->onClick.AddListener([self] {
      if (TryWeaponPanelControl* panel = self.Get()) panel->OnClickSkipBtn();
    });
}

void TryWeaponPanelControl::SetUp(std::shared_ptr<const engine::Sprite> icon,
                                  const WeaponInGameData& weapon, std::int32_t tag) {
  weaponInGameData = weapon;
  tagId = tag;
  if (engine::Image* image = iconImg.Get()) image->SetSprite(std::move(icon));
  if (engine::Text* tagLabel = tagTxt.Get()) tagLabel->SetText(std::string(TagLabel(tag)));
  if (engine::Text* name = nameTxt.Get()) {
    // The weapon's ID until its localised name arrives, and for good without one.
    name->SetText(weapon.ID);
    if (LocalizationManager* texts = LocalizationManager::Instance())
      texts->GetLocalizedText(
          weapon.ID, LocalizationManager::kTable,
          [label = engine::Handle<engine::Text>(name)](const std::optional<std::string>& text) {
            // The answer comes on a later frame, so the label is looked up again; a missing or
            // empty text leaves the ID in place.
            engine::Text* l = label.Get();
            if (l && text && !text->empty()) l->SetText(*text);
          });
  }
  GetGameObject().SetActive(true);
}

void TryWeaponPanelControl::OnClickTryWeaponBtn() {
  IRewardedAdverts* adverts = FightLinks::Of(GetWorld()).adverts.Get();
  if (!adverts) return;
  const engine::Handle<TryWeaponPanelControl> self(this);
  adverts->ShowRewarded(
      kTryWeaponPlacement,
      [self] {
        TryWeaponPanelControl* panel = self.Get();
        if (!panel) return;
        GameManager* game = GameManager::Instance();
        // The weapon's ID is read from the panel when the advert pays, so it is the one stored by
        // the latest SetUp. The event name carries the level: level 3 logs REWARD_TRYGUN_3, and 0
        // stands in when there is no data controller.
        if (LevelControl* level = game ? game->levelControl.Get() : nullptr)
          level->StartWaveWithTryWeapon(panel->weaponInGameData.ID);
        const DataController* data = DataController::Instance();
        if (IAnalyticsSink* analytics = MissionLinks::Of(panel->GetWorld()).analytics.Get())
          analytics->LogEvent(fmt::format("REWARD_TRYGUN_{}", data ? data->Level() : 0));
        panel->Close();
      },
      {});
}

void TryWeaponPanelControl::OnClickSkipBtn() {
  GameManager* game = GameManager::Instance();
  // The offer is dropped before StartWave runs, so the wave starts with that already settled.
  if (game) game->DontTryWeapon();
  if (LevelControl* level = game ? game->levelControl.Get() : nullptr) level->StartWave();
  Close();
}

void TryWeaponPanelControl::Close() {
  GetGameObject().SetActive(false);
}

}  // namespace game
