/*
 * Spawns a weapon panel, fills in its picture and name, and closes it by deactivating its object.
 * Both Spawm overloads build the panel from a template and hand over to the matching SetUp: one
 * loads the icon by weapon ID, the other takes a ready sprite. A click reaches OnClickClose, which
 * hides the object, and the OnDisable that follows runs the close hook.
 */
#include "game/ui/results/CollectWeaponPanel.h"

#include <optional>
#include <utility>

#include "engine/core/World.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/results/ResultPanels.h"
#include "game/ui/results/WeaponIcon.h"

namespace game {

CollectWeaponPanel* CollectWeaponPanel::Spawm(engine::World& world, std::string_view panelTemplate,
                                              engine::GameObject* parent,
                                              const WeaponInGameData& data) {
  CollectWeaponPanel* panel = SpawnResultPanel<CollectWeaponPanel>(world, panelTemplate, parent);
  if (panel) panel->SetUp(data);
  return panel;
}

CollectWeaponPanel* CollectWeaponPanel::Spawm(engine::World& world, std::string_view panelTemplate,
                                              engine::GameObject* parent,
                                              std::shared_ptr<const engine::Sprite> icon,
                                              std::string_view nameID) {
  CollectWeaponPanel* panel = SpawnResultPanel<CollectWeaponPanel>(world, panelTemplate, parent);
  if (panel) panel->SetUp(std::move(icon), nameID);
  return panel;
}

void CollectWeaponPanel::OnStart() {
  // A second pass would add a second listener, and one click would then call OnClickClose twice.
  if (listening_) return;
  listening_ = true;
  if (engine::Button* button = closeBtn.Get())
    button->onClick.AddListener([self = engine::Handle<CollectWeaponPanel>(this)] {
      if (CollectWeaponPanel* panel = self.Get()) panel->OnClickClose();
    });
}

void CollectWeaponPanel::SetUp(const WeaponInGameData& data) {
  ShowName(data.ID);
  // The callback holds the image's handle, not this panel, and a null icon leaves the present
  // picture in place.
  LoadWeaponIcon(GetWorld(), data.ID,
                 [image = iconImg](std::shared_ptr<const engine::Sprite> icon) {
                   if (engine::Image* i = image.Get(); i && icon) i->SetSprite(std::move(icon));
                 });
}

void CollectWeaponPanel::SetUp(std::shared_ptr<const engine::Sprite> icon,
                               std::string_view nameID) {
  if (engine::Image* image = iconImg.Get()) image->SetSprite(std::move(icon));
  ShowName(nameID);
}

void CollectWeaponPanel::ShowName(std::string_view nameID) {
  engine::Text* name = nameTxt.Get();
  if (!name) return;
  // The raw ID goes in first and stays when there is no localisation manager or the lookup answers
  // with no text or an empty one.
  name->SetText(nameID);
  if (LocalizationManager* texts = LocalizationManager::Instance())
    texts->GetLocalizedText(nameID, LocalizationManager::kTable,
                            [label = nameTxt](const std::optional<std::string>& text) {
                              engine::Text* l = label.Get();
                              if (l && text && !text->empty()) l->SetText(*text);
                            });
}

void CollectWeaponPanel::OnClickClose() {
  GetGameObject().SetActive(false);
}

void CollectWeaponPanel::OnDisable() {
  // Run from here and not from the click, so hiding the panel by other means fires the hook too.
  RunCloseHookOnce(onClose);
}

}  // namespace game
