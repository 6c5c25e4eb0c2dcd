/*
 * Keeps the service slot, built on the first call over a do-nothing default that outlives it.
 */
#include "game/components/inventory/InventoryNodeOperations.h"

namespace zyn {

ServiceSlot<InventoryNodeOperations>& InventoryNodeOperationsSlot() {
  static LeastInventoryNodeOperations least;
  static ServiceSlot<InventoryNodeOperations> slot(least);
  return slot;
}

}  // namespace zyn
