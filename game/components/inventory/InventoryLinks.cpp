/*
 * Builds the link service slot on first use over a default that stores nothing; the default is
 * constructed first, so it outlives the slot.
 */
#include "game/components/inventory/InventoryLinks.h"

namespace zyn {

namespace {

// No link slots kept.
class LeastInventoryLinks final : public InventoryLinks {
 public:
  void SetLinkedObject(InventoryComponent&, int32_t, InstanceHandle) override {}
  void ClearLinkedObject(InventoryComponent&, int32_t, InstanceHandle) override {}
};

}  // namespace

ServiceSlot<InventoryLinks>& InventoryLinksSlot() {
  static LeastInventoryLinks least;
  static ServiceSlot<InventoryLinks> slot(least);
  return slot;
}

}  // namespace zyn
