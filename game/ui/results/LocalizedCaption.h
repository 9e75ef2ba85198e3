#pragma once
// A label that shows the localised text of `key` ("Localization Table")
// each time it is shown; the text it has stays until the answer arrives.

#include <string>

#include "engine/core/Component.h"

namespace game {

class LocalizedCaption : public engine::Component {
  ENGINE_COMPONENT(LocalizedCaption)

  std::string key;

  template <typename F>
  static void Describe(F& f) {
    f.Add("key", &LocalizedCaption::key);
  }

 protected:
  void OnEnable() override;
};

}  // namespace game
