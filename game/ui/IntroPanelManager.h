#pragma once
// The region's intro: a heading and a body typed out letter by letter to
// the clicks of a typewriter, then the mission goes on.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class IntroPanelManager : public engine::Component {
  ENGINE_COMPONENT(IntroPanelManager)

  static constexpr float kLetterTime = 0.1f;
  static constexpr float kPause = 0.5f;

  engine::Handle<engine::Text> dateTxt;
  engine::Handle<engine::Text> contentTxt;
  std::vector<std::string> audioClips;  // typing clicks, by sound name
  std::string date;
  std::string content;
  std::function<void()> onComplete;

  template <typename F>
  static void Describe(F& f) {
    f.Add("dateTxt", &IntroPanelManager::dateTxt);
    f.Add("contentTxt", &IntroPanelManager::contentTxt);
    f.Add("audioClips", &IntroPanelManager::audioClips);
  }

  // A copy of the intro template under `parent`, to type these texts; null
  // when the template cannot be made.
  static IntroPanelManager* Spawn(engine::World& world, std::string_view templatePath,
                                  engine::GameObject* parent, std::string date, std::string content,
                                  std::function<void()> onComplete);

 protected:
  void OnStart() override;

 private:
  engine::Routine Play();
  engine::Routine Type(engine::Handle<engine::Text> label, std::string text);
  engine::Routine Clicks(float duration);
};

}  // namespace game
