/*
 * Builds the slot on first use; the fallback is constructed before it and so outlives it.
 */
#include "game/ui/menus/UiMultiplayerData.h"

namespace zyn {

ServiceSlot<UiMultiplayerData>& UiMultiplayerDataSlot() {
  static LeastUiMultiplayerData least;
  static ServiceSlot<UiMultiplayerData> slot(least);
  return slot;
}

UiMultiplayerData& GetUiMultiplayerData() { return UiMultiplayerDataSlot().Get(); }

}  // namespace zyn
