/*
 * Creates its slot on first use, with the fallback built first so the slot starts with an
 * implementation.
 */
#include "game/ui/menus/multiplayer/UiAccoladeData.h"

namespace zyn {

ServiceSlot<UiAccoladeData>& UiAccoladeDataSlot() {
  static LeastUiAccoladeData least;
  static ServiceSlot<UiAccoladeData> slot(least);
  return slot;
}

UiAccoladeData& GetUiAccoladeData() { return UiAccoladeDataSlot().Get(); }

}  // namespace zyn
