/*
 * Turns pointer events on the button grid into the pop-up's close action and its hover mark, and
 * hands other targets to the generic state. A press goes through the virtual OnButtonDown with the
 * back code, so a derived pop-up's own back handling runs for the mouse too.
 */
#include "game/ui/menus/multiplayer/UiMenuStateMatchPopup.h"

#include "game/ui/menus/MenuInputCodes.h"
#include "game/ui/menus/multiplayer/MultiplayerPanelHelpers.h"

namespace zyn {

void UiMenuStateMatchPopup::OnMouseEvent(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target))
    OnButtonDown(kMenuCodeBack, 0);
  else
    UiMenuStateGeneric::OnMouseEvent(kind, index, target);
}

void UiMenuStateMatchPopup::OnListboxHighlight(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target))
    ShowGridButtonHovered(*this, true);
  else
    UiMenuStateGeneric::OnListboxHighlight(kind, index, target);
}

void UiMenuStateMatchPopup::OnMouseRollOut(int32_t kind, int32_t index, const char* target) {
  if (IsButtonGrid(target))
    ShowGridButtonHovered(*this, false);
  else
    UiMenuStateGeneric::OnMouseRollOut(kind, index, target);
}

}  // namespace zyn
