#pragma once
// The inventory operations level logic calls that the inventory does not carry yet: selection
// by item type and member, cycling and resetting slots, giving and dropping items, the
// projectile choice, the four weapon slots, the held object and the holder's record of its
// slot. The inventory installs its own when they land; until then the least one does nothing
// and finds nothing.
//
//   zyn::InventoryNodeOperations& operations = zyn::GetInventoryNodeOperations();
//   operations.GiveItem(*inventory, bowId, 1, 0, 0);
//   uint32_t given = operations.LastGivenItem(*inventory);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class InventoryComponent;
class WeaponComponent;

class InventoryNodeOperations {
 public:
  virtual ~InventoryNodeOperations() = default;
  /// The object the holder holds (beside its carried portables), or null.
  virtual Instance* GetHeldObject(InventoryComponent& inventory) = 0;
  /// Reselects the equipped slot and clears the pending selection (through the replicated
  /// inventory in a session).
  virtual void ReselectEquipped(InventoryComponent& inventory) = 0;
  /// Equips the slot of an item type with an option.
  virtual void EquipType(InventoryComponent& inventory, int32_t itemType, uint8_t option) = 0;
  /// Selects the default slot with an option.
  virtual void SelectDefaultSlot(InventoryComponent& inventory, uint8_t option) = 0;
  /// Makes an item the selected member of its slot.
  virtual void SelectMember(InventoryComponent& inventory, Instance& item) = 0;
  /// Moves the selection on through the slots.
  virtual void CycleSlots(InventoryComponent& inventory, uint8_t step, uint8_t wrap, uint8_t option) = 0;
  /// Makes a projectile index current on the inventory's weapons.
  virtual void SelectProjectile(InventoryComponent& inventory, int32_t index, bool apply) = 0;
  /// Makes a projectile index current on one weapon; false when the index has no projectile or
  /// the weapon's holder does not allow it.
  virtual bool SelectWeaponProjectile(WeaponComponent& weapon, int32_t index, bool apply) = 0;
  /// Drops every item.
  virtual void DropAll(InventoryComponent& inventory) = 0;
  /// Gives the item with three option bytes and keeps it as the last given.
  virtual void GiveItem(InventoryComponent& inventory, uint32_t item, uint8_t first, uint8_t second,
                        uint8_t third) = 0;
  /// The item GiveItem last received (0: none).
  virtual uint32_t LastGivenItem(const InventoryComponent& inventory) = 0;
  /// Refreshes every slot and item.
  virtual void RefreshAll(InventoryComponent& inventory) = 0;
  /// The item of the four weapon slots whose object id, or whose weapon kind, is the value;
  /// null when none.
  virtual Instance* FindWeaponSlotByObject(InventoryComponent& inventory, uint32_t objectId) = 0;
  virtual Instance* FindWeaponSlotByKind(InventoryComponent& inventory, int32_t weaponKind) = 0;
  /// Puts the slots back with three options.
  virtual void ResetSlots(InventoryComponent& inventory, uint8_t first, uint8_t second, uint8_t third) = 0;
  /// The holder's state record keeps the inventory's current slot key.
  virtual void KeepCurrentSlotKey(InventoryComponent& inventory) = 0;
};

class LeastInventoryNodeOperations final : public InventoryNodeOperations {
 public:
  Instance* GetHeldObject(InventoryComponent&) override { return nullptr; }
  void ReselectEquipped(InventoryComponent&) override {}
  void EquipType(InventoryComponent&, int32_t, uint8_t) override {}
  void SelectDefaultSlot(InventoryComponent&, uint8_t) override {}
  void SelectMember(InventoryComponent&, Instance&) override {}
  void CycleSlots(InventoryComponent&, uint8_t, uint8_t, uint8_t) override {}
  void SelectProjectile(InventoryComponent&, int32_t, bool) override {}
  bool SelectWeaponProjectile(WeaponComponent&, int32_t, bool) override { return false; }
  void DropAll(InventoryComponent&) override {}
  void GiveItem(InventoryComponent&, uint32_t, uint8_t, uint8_t, uint8_t) override {}
  uint32_t LastGivenItem(const InventoryComponent&) override { return 0; }
  void RefreshAll(InventoryComponent&) override {}
  Instance* FindWeaponSlotByObject(InventoryComponent&, uint32_t) override { return nullptr; }
  Instance* FindWeaponSlotByKind(InventoryComponent&, int32_t) override { return nullptr; }
  void ResetSlots(InventoryComponent&, uint8_t, uint8_t, uint8_t) override {}
  void KeepCurrentSlotKey(InventoryComponent&) override {}
};

ServiceSlot<InventoryNodeOperations>& InventoryNodeOperationsSlot();
inline InventoryNodeOperations& GetInventoryNodeOperations() { return InventoryNodeOperationsSlot().Get(); }

}  // namespace zyn
