/*
 * Keeps the single slot that answers for round unlocks, starting with the empty answer.
 */
#include "game/ui/menus/scores/UiRoundUnlocks.h"

namespace zyn {

ServiceSlot<UiRoundUnlocks>& UiRoundUnlocksSlot() {
  // Constructed before the slot that refers to it, and so destroyed after it.
  static LeastUiRoundUnlocks least;
  static ServiceSlot<UiRoundUnlocks> slot(least);
  return slot;
}

UiRoundUnlocks& GetUiRoundUnlocks() { return UiRoundUnlocksSlot().Get(); }

}  // namespace zyn
