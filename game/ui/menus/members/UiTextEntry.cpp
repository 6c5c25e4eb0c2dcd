/*
 * Builds the text-entry slot on first use around the least implementation, whose earlier
 * declaration makes it outlive the slot.
 */
#include "game/ui/menus/members/UiTextEntry.h"

namespace zyn {

ServiceSlot<UiTextEntry>& UiTextEntrySlot() {
  static LeastUiTextEntry least;
  static ServiceSlot<UiTextEntry> slot(least);
  return slot;
}

UiTextEntry& GetUiTextEntry() { return UiTextEntrySlot().Get(); }

}  // namespace zyn
