#pragma once
// The developer panel: an open button that shows the panel, and three number
// fields (cash, gold, mission level) written straight into the save when OK
// is pressed. It lives across scene changes. Only the window build puts it
// up.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"

namespace game {

class ToolControl final : public engine::Component {
  ENGINE_COMPONENT(ToolControl)

  engine::Handle<engine::GameObject> goPanel;
  engine::Handle<engine::Button> openBtn;
  engine::Handle<engine::Button> okBtn;
  engine::Handle<engine::InputField> cashInput;
  engine::Handle<engine::InputField> goldInput;
  engine::Handle<engine::InputField> levelInput;

  template <typename F>
  static void Describe(F& f) {
    f.Add("goPanel", &ToolControl::goPanel);
    f.Add("openBtn", &ToolControl::openBtn);
    f.Add("okBtn", &ToolControl::okBtn);
    f.Add("cashInput", &ToolControl::cashInput);
    f.Add("goldInput", &ToolControl::goldInput);
    f.Add("levelInput", &ToolControl::levelInput);
  }

  void OnClickOpenBtn();
  // Each field that reads as a whole number sets its value; a new level also
  // counts as a level completed this session.
  void OnClickOkBtn();

 protected:
  void OnCreate() override;
  // The panel's whole tree outlives the scene it was made in.
  void OnStart() override;
};

}  // namespace game
