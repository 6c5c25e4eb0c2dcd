#pragma once
// The link slots of a character's inventory: an object tied to a slot while the character
// uses it (the host of an interactive sequence). Clearing a slot clears it only while it
// holds that object. The inventory does not keep link slots yet: until it does, the least
// links keep nothing; tests replace them through a scoped replacement.
//
//   zyn::GetInventoryLinks().SetLinkedObject(*inventory, slot, host->handle);
//   zyn::GetInventoryLinks().ClearLinkedObject(*inventory, slot, host->handle);

#include <cstdint>

#include "engine/core/events/EventManager.h"  // InstanceHandle
#include "engine/core/statics/Service.h"

namespace zyn {

class InventoryComponent;

class InventoryLinks {
 public:
  virtual ~InventoryLinks() = default;
  /// Ties the object to the inventory's link slot.
  virtual void SetLinkedObject(InventoryComponent& inventory, int32_t slot, InstanceHandle object) = 0;
  /// Empties the link slot when it holds the object.
  virtual void ClearLinkedObject(InventoryComponent& inventory, int32_t slot, InstanceHandle object) = 0;
};

ServiceSlot<InventoryLinks>& InventoryLinksSlot();
inline InventoryLinks& GetInventoryLinks() { return InventoryLinksSlot().Get(); }

}  // namespace zyn
