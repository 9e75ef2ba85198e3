/*
 * Collects typed digits into a text while the field has the focus, and copies the text to the
 * label after each change. A click goes through ActivateInputField, and Update reads keys only
 * while focused. Return, escape or disabling ends the focus but keeps the text.
 */
#include "engine/ui/InputField.h"

#include <array>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Key names of the digits, on the main row and on the keypad.
constexpr std::array<std::string_view, 10> kDigits = {"0", "1", "2", "3", "4",
                                                      "5", "6", "7", "8", "9"};
constexpr std::array<std::string_view, 10> kKeypad = {
    "keypad 0", "keypad 1", "keypad 2", "keypad 3", "keypad 4",
    "keypad 5", "keypad 6", "keypad 7", "keypad 8", "keypad 9"};

}  // namespace

void InputField::SetText(std::string_view text) {
  // A limit of zero or less gives an empty text; characters are cut to length, not checked for
  // being digits.
  text_.assign(text.substr(0, static_cast<std::size_t>(characterLimit > 0 ? characterLimit : 0)));
  Show();
}

void InputField::ActivateInputField() {
  // One field has the focus at a time: the others of its scene let it go.
  std::vector<InputField*> fields;
  if (const Scene* scene = GetGameObject().GetScene())
    for (int i = 0; i < scene->RootCount(); ++i)
      scene->GetRoot(i)->GetComponentsInChildren(fields, true);
  // This field can be in the list itself, so its own flag is set after the loop.
  for (InputField* field : fields) field->focused_ = false;
  focused_ = true;
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  ActivateInputField();
}

void InputField::OnDisable() {
  focused_ = false;
  Selectable::OnDisable();
}

void InputField::Append(char c) {
  if (static_cast<int>(text_.size()) >= characterLimit) return;
  text_.push_back(c);
  Show();
}

void InputField::Update() {
  if (!focused_) return;
  const Input& input = GetWorld().Service<Input>();
  for (std::size_t d = 0; d < kDigits.size(); ++d)
    if (input.GetKeyDown(kDigits[d]) || input.GetKeyDown(kKeypad[d]))
      Append(static_cast<char>('0' + d));
  // Runs after the digits, so a digit taken in the same frame keeps the minus out.
  if ((input.GetKeyDown("-") || input.GetKeyDown("keypad -")) && text_.empty()) Append('-');
  if (input.GetKeyDown("backspace") && !text_.empty()) {
    text_.pop_back();
    Show();
  }
  if (input.GetKeyDown("return") || input.GetKeyDown("escape")) focused_ = false;
}

void InputField::Show() {
  // Without a label the text still changes; it just isn't shown.
  if (Text* label = textComponent.Get()) label->SetText(text_);
}

}  // namespace engine
