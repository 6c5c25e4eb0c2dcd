/*
 * Creates the loadout service slot on first call, with the least loadouts as default.
 */
#include "game/components/inventory/InventoryLoadouts.h"

namespace zyn {

ServiceSlot<InventoryLoadouts>& InventoryLoadoutsSlot() {
  static LeastInventoryLoadouts least;
  static ServiceSlot<InventoryLoadouts> slot(least);
  return slot;
}

}  // namespace zyn
