// The inventory's calls into the grant, ammunition and slot-selection code. That code comes
// later; until then each call gives the answer of a missing piece (nothing, false, 0).
#include "game/components/inventory/InventoryComponent.h"

namespace zyn {

void InventoryComponent::AddCapacityBonuses(const InventoryGrantEntry*, uint32_t) {}

void InventoryComponent::RemoveCapacityBonuses(const InventoryGrantEntry*, uint32_t) {}

void InventoryComponent::ApplyStartingItems(const StartingItems&) {}

bool InventoryComponent::Grant(const ItemGrantRequest&) { return false; }

void InventoryComponent::SetAmmoCount(uint32_t, uint16_t, bool) {}

int32_t InventoryComponent::AddAmmo(uint32_t, int32_t, bool) { return 0; }

void InventoryComponent::FillWeapon(Instance&, bool) {}

void InventoryComponent::SwitchSlots(uint32_t, uint32_t, uint32_t, bool, bool) {}

bool InventoryComponent::ActivateSlots(const void*, bool, bool, bool) { return false; }

bool InventoryComponent::SelectSlotKey(uint32_t, bool) { return false; }

void UpdateAllInventoryPickupNotices() {}

}  // namespace zyn
