/*
 * Makes the intro panel and types its heading, then its body. Spawn fills a fresh copy with the
 * texts and the callback; Play starts from OnStart, awaits one Type after the other, calls the
 * callback and hides the panel.
 */
#include "game/ui/IntroPanelManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/resources/Templates.h"
#include "game/mission/MissionInterfaces.h"

namespace game {

IntroPanelManager* IntroPanelManager::Spawn(engine::World& world, std::string_view templatePath,
                                            engine::GameObject* parent, std::string date,
                                            std::string content, std::function<void()> onComplete) {
  engine::GameObject* copy = world.Service<engine::Templates>().Instantiate(templatePath, parent);
  IntroPanelManager* panel = copy ? copy->GetComponent<IntroPanelManager>() : nullptr;
  if (!panel) return nullptr;
  panel->date = std::move(date);
  panel->content = std::move(content);
  panel->onComplete = std::move(onComplete);
  return panel;
}

void IntroPanelManager::OnStart() {
  for (engine::Text* label : {dateTxt.Get(), contentTxt.Get()})
    if (label) label->SetText("");
  StartRoutine(Play());
}

engine::Routine IntroPanelManager::Play() {
  co_await engine::WaitForSeconds(kPause);
  co_await Type(dateTxt, date);
  co_await Type(contentTxt, content);
  if (auto done = std::move(onComplete)) done();
  GetGameObject().SetActive(false);
}

// A missing label ends this at once, without the closing pause. The text is a copy, as the routine
// lives across many frames.
engine::Routine IntroPanelManager::Type(engine::Handle<engine::Text> label, std::string text) {
  engine::Text* shown = label.Get();
  if (!shown) co_return;
  // The whole text is set at once and revealed a letter at a time, so rich
  // text tags are honoured and never typed.
  shown->SetText(text);
  const int letters = shown->characterCount();
  const float duration = kLetterTime * static_cast<float>(letters);
  // Started, not awaited, so the clicks run alongside the letters: 12 letters make 1.2 s of both.
  StartRoutine(Clicks(duration));
  // Counts from 0 to letters inclusive: three letters show 0, 1, 2 and 3 with three waits between.
  // The label is looked up at each step, as it may go during a wait.
  for (int i = 0; i <= letters; ++i) {
    if (engine::Text* t = label.Get()) t->SetMaxVisibleCharacters(i);
    if (i < letters) co_await engine::WaitForSeconds(kLetterTime);
  }
  co_await engine::WaitForSeconds(kPause);
}

// An empty text has a duration of 0 and makes no click.
engine::Routine IntroPanelManager::Clicks(float duration) {
  if (audioClips.empty()) co_return;
  for (float t = 0.0f; t < duration;) {
    t += kLetterTime;
    const int pick = GetWorld().GetRandom().Range(0, static_cast<int>(audioClips.size()));
    if (IAudioPlayer* audio = MissionLinks::Of(GetWorld()).audio.Get())
      audio->PlaySfx(audioClips[static_cast<size_t>(pick)], 1.0f);
    co_await engine::WaitForSeconds(kLetterTime);
  }
}

}  // namespace game
