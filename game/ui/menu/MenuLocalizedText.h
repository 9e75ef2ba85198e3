#pragma once
// A menu label that shows the localised text of `key` in the selected
// language, with its "{0}" filled from `argument` when one is set.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class MenuLocalizedText : public engine::Component {
  ENGINE_COMPONENT(MenuLocalizedText)

  std::string key;
  engine::Handle<engine::Text> label;  // this object's own when empty

  template <typename F>
  static void Describe(F& f) {
    f.Add("key", &MenuLocalizedText::key);
    f.Add("label", &MenuLocalizedText::label);
  }

  void SetArgument(std::int32_t value) { argument_ = value; }
  // Asks for the text again; the label changes when it arrives.
  void RefreshString();

 protected:
  void OnEnable() override { RefreshString(); }

 private:
  void Show(std::uint32_t request, const std::optional<std::string>& text);

  std::optional<std::int32_t> argument_;
  std::uint32_t request_ = 0;
};

}  // namespace game
