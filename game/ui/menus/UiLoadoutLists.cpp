/*
 * Gives access to the loadout lists through a slot built over a default that lists nothing.
 */
#include "game/ui/menus/UiLoadoutLists.h"

namespace zyn {

ServiceSlot<UiLoadoutLists>& UiLoadoutListsSlot() {
  static LeastUiLoadoutLists least;
  static ServiceSlot<UiLoadoutLists> slot(least);
  return slot;
}

UiLoadoutLists& GetUiLoadoutLists() { return UiLoadoutListsSlot().Get(); }

}  // namespace zyn
