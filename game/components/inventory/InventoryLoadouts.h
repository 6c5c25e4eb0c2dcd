#pragma once
// The multiplayer loadout of a character's inventory: the weapons of her chosen loadout taken
// away, and a loadout of a primary, a secondary and a thrown weapon (item ids; 0 for none)
// given. The inventory does not carry multiplayer loadouts yet: the least one changes
// nothing.
//
//   zyn::GetInventoryLoadouts().ClearLoadout(*inventory);
//   zyn::GetInventoryLoadouts().ApplyLoadout(*inventory, primary, secondary, thrown);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class InventoryComponent;

class InventoryLoadouts {
 public:
  virtual ~InventoryLoadouts() = default;
  /// Takes away the weapons a loadout gave.
  virtual void ClearLoadout(InventoryComponent& inventory) = 0;
  /// Gives the three weapons (item ids; 0: none of that kind).
  virtual void ApplyLoadout(InventoryComponent& inventory, int32_t primary, int32_t secondary, int32_t thrown) = 0;
};

class LeastInventoryLoadouts final : public InventoryLoadouts {
 public:
  void ClearLoadout(InventoryComponent&) override {}
  void ApplyLoadout(InventoryComponent&, int32_t, int32_t, int32_t) override {}
};

ServiceSlot<InventoryLoadouts>& InventoryLoadoutsSlot();
inline InventoryLoadouts& GetInventoryLoadouts() { return InventoryLoadoutsSlot().Get(); }

}  // namespace zyn
