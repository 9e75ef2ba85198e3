#pragma once
// A one-line text field for whole numbers: a touch on it gives it the focus
// (and takes it from every other field), and while it has the focus the
// digit keys pressed add to its text, backspace takes the last character off
// and return or escape let it go. A minus sign is taken as the first
// character. The text is shown on `textComponent`.

#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField final : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(InputField)

  static constexpr int kDefaultLimit = 10;

  Handle<Text> textComponent;
  int characterLimit = kDefaultLimit;

  template <typename F>
  static void Describe(F& f) {
    Selectable::Describe(f);
    f.Add("textComponent", &InputField::textComponent);
    f.Add("characterLimit", &InputField::characterLimit);
  }

  const std::string& text() const { return text_; }
  void SetText(std::string_view text);
  bool isFocused() const { return focused_; }
  void ActivateInputField();
  void DeactivateInputField() { focused_ = false; }

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  void Update() override;
  void OnDisable() override;

 private:
  void Append(char c);
  void Show();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
