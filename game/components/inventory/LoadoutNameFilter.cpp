/*
 * Goes from the instance to its inventory, on to the equipped loadout, and searches the record's
 * bytes for that loadout's first requirement byte.
 */
#include "game/components/inventory/LoadoutNameFilter.h"

#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"
#include "game/components/weapons/WeaponData.h"

namespace zyn {

bool LoadoutNameFilter::Passes(const LoadoutNameFilterRecord& filter, uint8_t name) {
  for (uint32_t i = 0; i < filter.count; ++i) {
    if (filter.names[i] == name) return true;
  }
  return false;
}

bool LoadoutNameFilter::Allows(const Instance* instance) const {
  if (instance == nullptr) return false;
  // Comes before the record test, so a non-player passes even with no record set.
  if (!IsPlayerInstance(instance)) return true;
  if (record == nullptr) return false;
  const InventoryComponent* inventory = FindInventoryComponent(instance);
  const WeaponLoadout* loadout = inventory != nullptr ? inventory->GetEquippedLoadoutEntry() : nullptr;
  // With names {3, 7}, a first byte of 7 passes and 5 does not.
  return loadout == nullptr || Passes(*record, loadout->requirements[0]);
}

}  // namespace zyn
