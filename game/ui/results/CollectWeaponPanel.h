#pragma once
// The new-weapon panel: the picture and the localised name of a weapon the
// player now owns. Closing it runs its close hook.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/data/GameDataSave.h"

namespace engine {
class World;
}

namespace game {

class CollectWeaponPanel : public engine::Component {
  ENGINE_COMPONENT(CollectWeaponPanel)

  engine::Handle<engine::Image> iconImg;
  engine::Handle<engine::Text> nameTxt;
  engine::Handle<engine::Button> closeBtn;
  // Runs once, when the panel is hidden.
  std::function<void()> onClose;

  template <typename F>
  static void Describe(F& f) {
    f.Add("iconImg", &CollectWeaponPanel::iconImg);
    f.Add("nameTxt", &CollectWeaponPanel::nameTxt);
    f.Add("closeBtn", &CollectWeaponPanel::closeBtn);
  }

  // A new panel from `panelTemplate` under `parent` showing `data`; null
  // when the template has no panel.
  static CollectWeaponPanel* Spawm(engine::World& world, std::string_view panelTemplate,
                                   engine::GameObject* parent, const WeaponInGameData& data);
  static CollectWeaponPanel* Spawm(engine::World& world, std::string_view panelTemplate,
                                   engine::GameObject* parent,
                                   std::shared_ptr<const engine::Sprite> icon,
                                   std::string_view nameID);

  // The picture loads from "Weapon_Icon"; the name is the localised ID.
  void SetUp(const WeaponInGameData& data);
  void SetUp(std::shared_ptr<const engine::Sprite> icon, std::string_view nameID);
  void OnClickClose();

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  void ShowName(std::string_view nameID);
  bool listening_ = false;
};

}  // namespace game
