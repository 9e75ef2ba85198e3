/*
 * Runs one scene change at a time behind the loading screen. LoadScene claims isLoading and starts
 * the Load routine, which shows the engine's progress, plays a timed fill and announces the scene
 * on the bus. Load then waits for allowLoadingDeactivation before it closes the panel, so a scene
 * loaded with false must have that flag set later or the screen stays up.
 */
#include "game/mission/SceneController.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/scenes/SceneLoader.h"
#include "game/core/MessageManager.h"
#include "game/ui/LocalizationManager.h"

namespace game {
namespace {

void Publish(VellMessageType type) {
  if (MessageManager* bus = MessageManager::Instance()) bus->SendMessage(Message(type));
}

}  // namespace

void SceneController::OnRegistration() {
  ISceneLoader::SetCurrent(GetWorld(), this);
}

void SceneController::OnDestroy() {
  // Clears the entry only while it is still this controller, so that a successor already
  // registered is not removed.
  if (ISceneLoader::Of(&GetWorld()) == this) ISceneLoader::SetCurrent(GetWorld(), nullptr);
}

void SceneController::LoadScene(std::string_view sceneName, std::string_view keyInfo, bool allow,
                                bool currentAddressable) {
  // Stays ahead of the busy check: even a dropped request can release, or hold back, the screen of
  // the load in progress.
  allowLoadingDeactivation = allow;
  if (isLoading) return;
  isLoading = true;
  StopAllRoutines();
  if (engine::Trace& trace = GetWorld().GetTrace(); trace.Enabled())
    trace.Emit(
        "scene",
        {{"event", "load"}, {"name", std::string(sceneName)}, {"caption", std::string(keyInfo)}});
  // The routine outlives this call, so it gets its own copy of the name rather than a view.
  StartRoutine(Load(std::string(sceneName), !currentAddressable));
  if (LocalizationManager* locale = LocalizationManager::Instance()) {
    // The callback holds a handle because the text may be gone when the answer comes. Without a
    // translation the caption stays as it was.
    engine::Handle<engine::Text> caption = loadingTxt;
    locale->GetLocalizedText(keyInfo, LocalizationManager::kTable,
                             [caption](const std::optional<std::string>& text) {
                               if (engine::Text* t = caption.Get(); t && text) t->SetText(*text);
                             });
  }
}

void SceneController::Show(float progress) {
  progress_ = progress;
  // The cast cuts off the fraction: 0.555 shows as 55%.
  if (engine::Text* t = processTxt.Get())
    t->SetText(fmt::format("{}%", static_cast<int>(progress * 100.0f)));
  if (engine::Image* i = fillImg.Get()) i->SetFillAmount(progress);
}

engine::Routine SceneController::Load(std::string sceneName, bool startup) {
  float progress = 0.0f;
  Show(progress);
  if (engine::GameObject* panel = loadingPanel.Get()) panel->SetActive(true);
  engine::AsyncOperation load = GetWorld().Service<engine::SceneLoader>().LoadSceneAsync(sceneName);
  // The engine's progress runs to 0.9 while loading, so this phase fills at
  // most 9 %.
  while (!load.IsDone()) {
    // An engine progress of 0.9 gives 0.09 here; the max keeps the bar from moving back.
    progress = std::max(progress, load.Progress() / 10.0f);
    Show(progress);
    co_await engine::NextFrame{};
  }
  // The timed fill waits in real time, whatever the time scale. The
  // remaining time is a float on purpose: with steps of 0.1 the 1 s fill
  // ends after 9 steps and the 8 s one after 80.
  const float total = startup ? kStartupFillSeconds : kFillSeconds;
  float remaining = total;
  while (remaining >= 0.1f) {
    co_await engine::WaitForSecondsRealtime(0.1f);
    remaining -= 0.1f;
    // Maps the elapsed share onto 0.1 to 1. The first step gives about 0.19 in the short fill and,
    // with 7.9 of 8 s left, about 0.11 in the start-up one.
    progress =
        startup ? (total - remaining) / total * 0.9f + 0.1f : (1.0f - remaining) * 0.9f + 0.1f;
    Show(progress);
  }
  // From here the waits run on game time, unlike the fill.
  co_await engine::WaitForSeconds(0.1f);
  if (startup) Publish(VellMessageType::OnFirstTime);
  Publish(VellMessageType::OnSceneLoaded);
  co_await engine::WaitUntil([this] { return allowLoadingDeactivation; });
  co_await engine::WaitForSeconds(0.5f);
  // Cleared only after the closing delay, so requests made during it are still dropped.
  isLoading = false;
  if (engine::GameObject* panel = loadingPanel.Get()) panel->SetActive(false);
}

}  // namespace game
