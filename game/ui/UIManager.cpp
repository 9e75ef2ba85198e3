/*
 * Builds shared popups under the manager's own object and chains reward panels through their close
 * callbacks. GetPackReward turns a pack into queued steps: weapons first, then crates, then one
 * item list. ProcessQueue runs one step, whose panel on closing calls ProcessQueue again through
 * NextStepOf, until the queue is empty and the completion runs. Items are credited while the queue
 * is built, weapons when their step runs. A pack number keeps a late close of a replaced pack from
 * advancing the new one.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "engine/core/Log.h"
#include "engine/resources/AssetLoader.h"
#include "engine/resources/Templates.h"
#include "engine/resources/TextAssets.h"
#include "game/core/MessageManager.h"
#include "game/core/SmartPool.h"
#include "game/data/DataController.h"
#include "game/data/RewardKey.h"
#include "game/props/ItemProp.h"
#include "game/ui/MainMenuUIManager.h"
#include "game/ui/menu/PanelClose.h"
#include "game/ui/results/CollectWeaponPanel.h"
#include "game/ui/results/OwedCrates.h"
#include "game/ui/results/RewardPanelController.h"

namespace game {
namespace {

constexpr std::string_view kRewardPop = "reward_pop";

// Multiplies in 64 bits and clamps to the 32-bit range, so a large reward saturates instead of
// overflowing: 2000000000 times 2 gives 2147483647.
std::int32_t MultipliedAmount(std::int32_t value, std::int32_t multi) {
  const std::int64_t product = std::int64_t{value} * multi;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      product, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The reward and new-weapon panels fill themselves; a template without its
// panel component gives nothing, like a missing one.
template <typename Panel>
engine::GameObject* SpawnedPanelObject(Panel* panel) {
  return panel ? &panel->GetGameObject() : nullptr;
}

}  // namespace

void UIManager::OnRegistration() {
  MissionLinks& links = MissionLinks::Of(GetWorld());
  links.popups.Set(*this, *this);
  links.rewards.Set(*this, *this);
  // The key effect goes through a small outlet object because IKeyEffect::SpawmKeyEffect returns
  // void while the manager's own method of that name returns the panel, so the manager could not
  // override it directly.
  keyEffect_.owner = this;
  PropLinks::Of(GetWorld()).keyEffect.Set(keyEffect_, *this);
}

// Withdraws the three links set in OnRegistration. The key effect link is matched by the outlet's
// address, not the manager's, because the outlet is what was set.
void UIManager::OnDestroy() {
  MissionLinks& links = MissionLinks::Of(GetWorld());
  links.popups.ClearIf(this);
  links.rewards.ClearIf(this);
  PropLinks::Of(GetWorld()).keyEffect.ClearIf(&keyEffect_);
}

engine::GameObject* UIManager::SpawnPanel(const std::string& path, std::string_view what) {
  // A template that cannot be loaded has been logged by the loader.
  if (path.empty()) {
    engine::Log::Info("UIManager: no {} panel to show", what);
    return nullptr;
  }
  return GetWorld().Service<engine::Templates>().Instantiate(path, &GetGameObject());
}

// The crate panel template has no crate screen yet that could take the kind
// and the tutorial form; until it has, the panel only stands for the opening.
engine::GameObject* UIManager::SpawnLootBox([[maybe_unused]] std::string_view key,
                                            [[maybe_unused]] bool isTutorial) {
  engine::GameObject* panel = SpawnPanel(lootBoxPanelController, "crate");
  if (!panel) return nullptr;
  // Sent only once a panel exists, so a crate that merely becomes owed is not announced as opened.
  if (MessageManager* bus = MessageManager::Instance())
    bus->SendMessage(Message(VellMessageType::OnOpenCrate));
  return panel;
}

void UIManager::OpenLootBox(std::string_view key, bool isTutorial, std::function<void()> onClose) {
  engine::GameObject* panel = SpawnLootBox(key, isTutorial);
  if (!panel) {
    // The crate is not lost: it stays owed in the save until a crate
    // screen opens it.
    if (DataController* data = DataController::Instance())
      data->GetGameData().unopenedRewardCrates.push_back(OwedCrate(key, isTutorial));
  }
  // Reached with a null panel too; the close callback then runs at once, and a queue waiting on
  // this crate moves on.
  RunWhenPanelCloses(*this, panel, std::move(onClose));
}

engine::GameObject* UIManager::SpawmReward(const std::vector<KeyValue>& items) {
  // With no path set, SpawnPanel is called only for its log line and its null result.
  if (rewardPanelController.empty()) return SpawnPanel(rewardPanelController, "reward");
  return SpawnedPanelObject(
      RewardPanelController::Spawm(GetWorld(), rewardPanelController, &GetGameObject(), items));
}

engine::GameObject* UIManager::SpawmWeapon(const WeaponInGameData& data) {
  if (collectWeaponPanel.empty()) return SpawnPanel(collectWeaponPanel, "new-weapon");
  return SpawnedPanelObject(
      CollectWeaponPanel::Spawm(GetWorld(), collectWeaponPanel, &GetGameObject(), data));
}

engine::GameObject* UIManager::SpawmWeapon(std::shared_ptr<const engine::Sprite> icon,
                                           std::string_view nameID) {
  if (collectWeaponPanel.empty()) return SpawnPanel(collectWeaponPanel, "new-weapon");
  return SpawnedPanelObject(CollectWeaponPanel::Spawm(GetWorld(), collectWeaponPanel,
                                                      &GetGameObject(), std::move(icon), nameID));
}

engine::GameObject* UIManager::SpawnAirdropPanel() {
  return SpawnPanel(airdropPanelController, "airdrop");
}

void UIManager::OpenAirdropPanel(std::function<void()> onClose) {
  RunWhenPanelCloses(*this, SpawnAirdropPanel(), std::move(onClose));
}

engine::GameObject* UIManager::SpawmKeyEffect() {
  return SpawnPanel(keyLootView, "key loot");
}

// Unlike the other panels, this one goes under the given parent, and an empty path returns null
// without a log line.
engine::GameObject* UIManager::SpawmGrenadeLootView(engine::GameObject& parent) {
  if (grenadeLootView.empty()) return nullptr;
  return GetWorld().Service<engine::Templates>().Instantiate(grenadeLootView, &parent);
}

void UIManager::SendNoti(std::string_view key, std::optional<std::int32_t> argument) {
  // Made on the first notice and reused afterwards; a template without a NotiControl ends in the
  // warning below.
  if (!notiControl) {
    engine::GameObject* made = SpawnPanel(noti, "notice");
    if (made) notiControl = made->GetComponent<NotiControl>();
    if (!notiControl) {
      engine::Log::Warning("UIManager: no notice for {}", key);
      return;
    }
  }
  notiControl->SendNoti(key, argument);
}

void UIManager::SpawmCashsEffect(const glm::vec2& spawnPos, const glm::vec2& desPos,
                                 const glm::vec2& sizeDelta, const glm::vec2& targetSizeDelta,
                                 std::int32_t amount) {
  FlyIcons(cashIcon, spawnPos, desPos, sizeDelta, targetSizeDelta, amount);
}

void UIManager::SpawmMetalsEffect(const glm::vec2& spawnPos, const glm::vec2& desPos,
                                  const glm::vec2& sizeDelta, const glm::vec2& targetSizeDelta,
                                  std::int32_t amount) {
  FlyIcons(metalIcon, spawnPos, desPos, sizeDelta, targetSizeDelta, amount);
}

void UIManager::FlyIcons(const std::string& iconTemplate, const glm::vec2& spawnPos,
                         const glm::vec2& desPos, const glm::vec2& sizeDelta,
                         const glm::vec2& targetSizeDelta, std::int32_t amount) {
  // Played before the template and pool are checked, so the sound is heard even when no icon can
  // fly.
  if (IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get())
    audio->PlaySfx(kRewardPop, 1.0f);
  const engine::GameObject* prototype =
      iconTemplate.empty() ? nullptr : GetWorld().Service<engine::Templates>().Load(iconTemplate);
  Korvane::Tools::SmartPool* pool = Korvane::Tools::SmartPool::Instance();
  if (!prototype || !pool) {
    engine::Log::Warning("UIManager: no flying icon {}", iconTemplate);
    return;
  }
  const glm::vec3 from(spawnPos, 0.0f);
  const glm::vec3 to(desPos, 0.0f);
  // One icon per unit up to the cap: 3 gives 3 icons, 500 gives 20, and zero or less gives none.
  const int count = std::min(amount, kMaxFlyingIcons);
  for (int i = 0; i < count; ++i) {
    engine::GameObject* icon = pool->Spawn(prototype, GetGameObject());
    if (!icon) continue;
    icon->GetTransform().SetPosition(from);
    ItemProp* flight = icon->GetComponent<ItemProp>();
    if (!flight) {
      // An icon that cannot fly has no arrival callback to return it, so it goes back to the pool
      // here.
      Korvane::Tools::DespawnThroughPool(*icon);
      continue;
    }
    // The delay grows by 0.05 s per icon, from 0.05 for the first to 1.0 for the twentieth, which
    // spreads them into a stream. The callback holds a handle because the icon may be destroyed
    // before it arrives.
    flight->MoveTween(to, from, sizeDelta, targetSizeDelta, kIconFlightTime,
                      kIconDelayStep * static_cast<float>(i + 1),
                      [handle = engine::Handle<engine::GameObject>(icon)] {
                        if (engine::GameObject* arrived = handle.Get())
                          Korvane::Tools::DespawnThroughPool(*arrived);
                      });
  }
}

void UIManager::GetOfferPanel(std::string_view packId,
                              std::function<void(engine::GameObject*)> onLoaded) {
  // Joined into an owned string now, because the load outlives this call and `packId` is only a
  // view.
  std::string key =
      std::string(kOfferFolder) + std::string(packId) + std::string(engine::TextAssets::kExtension);
  StartRoutine(LoadOffer(std::move(key), std::move(onLoaded)));
}

// Both parameters are taken by value so that they live in the coroutine's frame across the frames
// spent waiting; references could dangle after the first suspension.
engine::Routine UIManager::LoadOffer(std::string key,
                                     std::function<void(engine::GameObject*)> onLoaded) {
  const engine::AssetLoader::TemplateLoad load =
      GetWorld().Service<engine::AssetLoader>().LoadTemplateAsync(key);
  while (!load.operation.IsDone()) co_await engine::NextFrame{};
  engine::GameObject* panel = nullptr;
  if (load.operation.Succeeded() && load.Prototype())
    panel = &GetWorld().Instantiate(*load.Prototype(), &GetGameObject());
  else
    engine::Log::Error("UIManager: offer panel {} failed to load", key);
  if (onLoaded) onLoaded(panel);
}

void UIManager::LogEvent(std::string_view key) {
  if (IAnalyticsSink* analytics = MissionLinks::Of(GetWorld()).analytics.Get())
    analytics->LogEvent(key);
}

// The callback may run long after this call, so it holds a handle and the pack number. If pack 3's
// panel closes once pack 4 has started, the numbers differ and nothing runs.
std::function<void()> UIManager::NextStepOf(std::uint32_t pack) {
  return [self = engine::Handle<UIManager>(this), pack] {
    UIManager* manager = self.Get();
    if (manager && manager->pack_ == pack) manager->ProcessQueue();
  };
}

void UIManager::GetPackReward(const Pack& pack, std::int32_t multi,
                              std::function<void()> onCompleted) {
  onQueueCompleted = std::move(onCompleted);
  // Steps still waiting from an earlier pack are dropped, and the new number below disowns the
  // panel it may have open.
  queues.clear();
  const std::uint32_t current = ++pack_;
  for (const KeyValue& entry : pack.Weapons) QueueWeapon(entry, current);
  // The multiplier repeats crates, so 2 crate entries with `multi` 3 make 6 steps; weapons are
  // queued once whatever it is.
  for (const KeyValue& entry : pack.Crates)
    for (std::int32_t i = 0; i < multi; ++i) QueueCrate(entry.Key, current);
  if (!pack.Items.empty()) {
    std::vector<KeyValue> items = pack.Items;
    if (DataController* data = DataController::Instance()) {
      for (KeyValue& item : items) {
        // An amount of "50" with `multi` 3 becomes "150", both credited and shown. A value that
        // does not parse as an amount is passed on unchanged.
        if (const auto amount = ParseRewardAmount(item.Value))
          item.Value = std::to_string(MultipliedAmount(*amount, multi));
        data->GetReward(item);
      }
    }
    // However many items there are, they share one panel and so one step.
    queues.push_back([this, items = std::move(items), current] {
      RunWhenPanelCloses(*this, SpawmReward(items), NextStepOf(current));
    });
  }
  ProcessQueue();
}

void UIManager::QueueWeapon(const KeyValue& entry, std::uint32_t pack) {
  const std::optional<WeaponRef> ref = ParseWeaponRef(entry.Key);
  DataController* data = DataController::Instance();
  WeaponInGameData* weapon =
      ref && data ? data->GetWeaponIngameData(ref->weaponType, ref->index) : nullptr;
  if (!weapon) {
    engine::Log::Warning("UIManager: no weapon {} to give", entry.Key);
    return;
  }
  // The step keeps the type and index rather than the pointer, and looks the weapon up again when
  // it runs, as the save data may have changed by then.
  const WeaponRef where = *ref;
  queues.push_back([this, where, pack] {
    DataController* owner = DataController::Instance();
    WeaponInGameData* given =
        owner ? owner->GetWeaponIngameData(where.weaponType, where.index) : nullptr;
    if (!given) {
      // With no panel to close, the step has to advance the queue itself or the chain would stop
      // here.
      ProcessQueue();
      return;
    }
    given->isOwned = true;
    RunWhenPanelCloses(*this, SpawmWeapon(*given), NextStepOf(pack));
  });
  LogEvent("UNLOCK_" + weapon->ID + "_IAP");
}

void UIManager::QueueCrate(const std::string& key, std::uint32_t pack) {
  queues.push_back([this, key, pack] {
    ShowAroundCrate(false);
    OpenLootBox(key, false, [self = engine::Handle<UIManager>(this), next = NextStepOf(pack)] {
      // Not tied to the pack number: what was hidden comes back even if another pack has taken
      // over, while `next` does nothing in that case.
      if (UIManager* manager = self.Get()) manager->ShowAroundCrate(true);
      next();
    });
  });
}

// Menu and mission interface are each optional; whichever is present is switched.
void UIManager::ShowAroundCrate(bool on) {
  if (MainMenuUIManager* menu = MainMenuUIManager::Instance()) menu->ShowMenu(on);
  if (engine::GameObject* mission = goMissionInterface.Get()) mission->SetActive(on);
}

void UIManager::ProcessQueue() {
  if (queues.empty()) {
    // Taken out and cleared before the call, so a completion that starts another pack can store
    // its own callback without it being wiped, and this one cannot run twice.
    std::function<void()> completed = std::move(onQueueCompleted);
    onQueueCompleted = nullptr;
    if (completed) completed();
    return;
  }
  // Removed from the queue before it runs, because a step whose panel is missing calls
  // ProcessQueue again from inside `step()` and would otherwise find itself at the front.
  std::function<void()> step = std::move(queues.front());
  queues.pop_front();
  step();
}

}  // namespace game
