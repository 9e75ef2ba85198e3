#pragma once
// A label whose text is an entry of the localisation table with one
// argument formatted into its "{0}". The entry is asked for again on every
// refresh and shown when it arrives; until then the label keeps what it
// shows. A label without a key shows `format` with the argument instead
// (a plain "x{0}" count needs no translation).

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace game {

class LocalizedArgumentText : public engine::Component {
  ENGINE_COMPONENT(LocalizedArgumentText)

  engine::Handle<engine::Text> textTxt;  // the label; this object's own when empty
  std::string key;
  std::string format = "{0}";
  std::string argument;
  bool refreshOnStart = false;  // a fixed caption that nobody refreshes

  template <typename F>
  static void Describe(F& f) {
    f.Add("textTxt", &LocalizedArgumentText::textTxt);
    f.Add("key", &LocalizedArgumentText::key);
    f.Add("format", &LocalizedArgumentText::format);
    f.Add("argument", &LocalizedArgumentText::argument);
    f.Add("refreshOnStart", &LocalizedArgumentText::refreshOnStart);
  }

  void SetKey(std::string_view newKey) { key = newKey; }
  void SetArgument(std::string_view value) { argument = value; }
  void SetArgument(std::int32_t value) { argument = std::to_string(value); }
  // Shows the text for the current key and argument.
  void RefreshString();

 protected:
  void OnStart() override {
    if (refreshOnStart) RefreshString();
  }

 private:
  engine::Text* Label();
};

}  // namespace game
