// The weapon id an inventory's selection follows: a state may select a weapon by its id for a
// while and select the one it replaced again when it ends.

#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryItems.h"

namespace zyn {

void InventoryComponent::SelectWeaponId(int32_t id, bool remember, bool restore) {
  if (remember) rememberedWeaponId = currentWeaponId;
  if (restore) rememberedWeaponId = 0;
  currentWeaponId = id;
  if (const Instance* item = FindItemById(id)) SelectSlot(ObjectIdOf(*item), true);
}

void InventoryComponent::ClearItemSelections() {
  for (auto& node : slots) node.value.usePosition = 0;
}

}  // namespace zyn
