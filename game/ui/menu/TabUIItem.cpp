/*
 * Flips a tab's selected flag and shows or hides its mark to match; the mark may be absent.
 */
#include "game/ui/menu/TabUIItem.h"

namespace game {

void TabUIItem::OnClickBtn() {
  if (isSelect) return;
  isSelect = true;
  if (engine::GameObject* mark = goSelect.Get()) mark->SetActive(true);
}

void TabUIItem::DeSelect() {
  isSelect = false;
  if (engine::GameObject* mark = goSelect.Get()) mark->SetActive(false);
}

}  // namespace game
