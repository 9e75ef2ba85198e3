#pragma once
// An on/off switch: a click flips it. Its graphic (a check mark) is enabled
// exactly while it is on.

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Toggle final : public Selectable, public IPointerClickHandler {
  ENGINE_COMPONENT(Toggle)

  Handle<Graphic> graphic;
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Calls onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& eventData) override;

  template <typename F>
  static void Describe(F& f) {
    Selectable::Describe(f);
    f.Add("isOn", &Toggle::isOn_);
    f.Add("graphic", &Toggle::graphic);
  }

 protected:
  void OnEnable() override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
