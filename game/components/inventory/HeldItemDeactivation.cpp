/*
 * Keeps the one process-wide listener slot, which starts on the listener that does nothing.
 */
#include "game/components/inventory/HeldItemDeactivation.h"

namespace zyn {

ServiceSlot<HeldItemDeactivation>& HeldItemDeactivationSlot() {
  // Declared ahead of the slot that refers to it, so it is destroyed after it.
  static LeastHeldItemDeactivation least;
  static ServiceSlot<HeldItemDeactivation> slot(least);
  return slot;
}

}  // namespace zyn
