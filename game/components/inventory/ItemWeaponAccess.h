#pragma once
// What the inventory and its members ask of a carried item's weapon component. The weapon
// code installs its own answers; the least form knows no weapon (every item is a plain item),
// so the inventory works on its own and tests script weapons with a fake.
//
//   zyn::ItemWeaponAccess& weapons = zyn::GetItemWeaponAccess();
//   if (weapons.HasWeapon(*item) && weapons.AcceptsAmmo(*item, key)) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;
class InventoryComponent;
struct WeaponLoadout;

class ItemWeaponAccess {
 public:
  virtual ~ItemWeaponAccess() = default;

  /// True when the item has a weapon component.
  virtual bool HasWeapon(const Instance& item) = 0;
  /// The ammunition key of the weapon's current ammunition (as the inventory counts it).
  virtual uint32_t AmmoKey(const Instance& item) = 0;
  /// True when the weapon's current ammunition is fed from the holder's inventory
  /// (ammunition use 0) and the weapon has ammunition records at all.
  virtual bool FedFromInventory(const Instance& item) = 0;
  /// True when the weapon has a round loaded.
  virtual bool HasLoadedRound(const Instance& item) = 0;
  /// True when some loadout whose trait requirement the holder meets takes the key.
  virtual bool AcceptsAmmo(const Instance& item, uint32_t ammoKey) = 0;
  /// True when some loadout uses the value (its inventory value).
  virtual bool HasLoadoutUsing(const Instance& item, uint32_t value) = 0;
  /// True when some usable loadout lists an ammunition entry of the 16-bit number.
  virtual bool UsesAmmoNumber(const Instance& item, uint16_t ammoNumber) = 0;
  /// The first usable enabled loadout, -1 when none.
  virtual int16_t FirstUsableLoadout(const Instance& item) = 0;
  /// The selected loadout entry, or null when the index is out of range.
  virtual const WeaponLoadout* SelectedLoadout(const Instance& item) = 0;
  /// The weapon's value (the current-weapon value the HUD and scripts read).
  virtual int32_t WeaponValue(const Instance& item) = 0;
  /// The weapon data's value word at +432 and word 72 of the current ammunition record.
  virtual void AmmoValues(const Instance& item, int32_t& a, int32_t& b) = 0;
  /// Rounds loaded in the clip (the value a save keeps).
  virtual int32_t LoadedCount(const Instance& item) = 0;
  /// The weapon's loaded projectile instance shown with the item; null when none or when
  /// its carry flag 0x200 is set.
  virtual Instance* LoadedProjectile(const Instance& item) = 0;
  /// True when the clip can take more from this inventory.
  virtual bool CanReload(const Instance& item, InventoryComponent& inventory) = 0;

  /// Ammunition records of the weapon (the item links of its loadouts, in order).
  virtual uint32_t AmmoRecordCount(const Instance& item) = 0;
  /// The inventory key of ammunition record i; 0 outside the records.
  virtual uint32_t AmmoRecordKey(const Instance& item, uint32_t record) = 0;
  /// The clip size of the weapon data (its word 4).
  virtual int32_t ClipSize(const Instance& item) = 0;
  /// Loadouts of the weapon data.
  virtual uint32_t LoadoutCount(const Instance& item) = 0;
  /// The selected loadout's index.
  virtual int32_t SelectedLoadoutIndex(const Instance& item) = 0;
  /// True when the loadout takes the ammunition key.
  virtual bool LoadoutUsesAmmo(const Instance& item, uint32_t ammoKey, int32_t loadout) = 0;
  /// True when the loadout is usable with its availability and third condition required.
  virtual bool IsLoadoutUsable(const Instance& item, int32_t loadout) = 0;

  /// The weapon's holder changes (null: dropped).
  virtual void SetHolder(Instance& item, Instance* holder) = 0;
  /// The item is stowed: burst counter and refill cleared, the weapon stowed (`keep` is the
  /// stow argument), and a loadout no longer usable replaced by the next usable of its hand.
  virtual void Stow(Instance& item, bool keep) = 0;
  /// The item leaves the stowed state: the weapon is drawn.
  virtual void Unstow(Instance& item) = 0;
  /// The item is equipped from a slot: burst counter and refill cleared.
  virtual void ClearBurst(Instance& item) = 0;
  /// Re-applies the animation sets of the selected loadouts.
  virtual void ApplyLoadoutAnimSets(Instance& item) = 0;
  /// Re-applies the holder's upgrades (traits gained or lost).
  virtual void ApplyHolderUpgrades(Instance& item) = 0;
  /// Re-derives both hand loadouts (a hand whose loadout belongs to the other hand searches
  /// its next usable one).
  virtual void ResetHandLoadouts(Instance& item) = 0;
  /// Runs the loadout selection.
  virtual void SelectLoadout(Instance& item, int32_t loadout, bool force) = 0;
  /// Sets the rounds in the clip (a restored save).
  virtual void SetLoadedCount(Instance& item, int32_t count) = 0;
  /// The weapon is told that its inventory ammunition ran out.
  virtual void AmmunitionRanOut(Instance& item) = 0;
  /// Refills the clip from the holder's inventory (the clip top-up).
  virtual void TopUpClip(Instance& item) = 0;
  /// Sets or clears bit 0x20 of the weapon flag byte.
  virtual void SetFlag20(Instance& item, bool on) = 0;
  /// Sends the weapon its holster (true) or draw message, to its linked weapon only with
  /// `linkedOnly`.
  virtual void SendHolsterMessage(Instance& item, bool holster, bool linkedOnly) = 0;
};

/// No item has a weapon: every question answers no, every change does nothing.
class NoItemWeapons final : public ItemWeaponAccess {
 public:
  bool HasWeapon(const Instance&) override { return false; }
  uint32_t AmmoKey(const Instance&) override { return 0; }
  bool FedFromInventory(const Instance&) override { return false; }
  bool HasLoadedRound(const Instance&) override { return false; }
  bool AcceptsAmmo(const Instance&, uint32_t) override { return false; }
  bool HasLoadoutUsing(const Instance&, uint32_t) override { return false; }
  bool UsesAmmoNumber(const Instance&, uint16_t) override { return false; }
  int16_t FirstUsableLoadout(const Instance&) override { return -1; }
  const WeaponLoadout* SelectedLoadout(const Instance&) override { return nullptr; }
  int32_t WeaponValue(const Instance&) override { return 0; }
  void AmmoValues(const Instance&, int32_t& a, int32_t& b) override { a = b = 0; }
  int32_t LoadedCount(const Instance&) override { return 0; }
  Instance* LoadedProjectile(const Instance&) override { return nullptr; }
  bool CanReload(const Instance&, InventoryComponent&) override { return false; }
  uint32_t AmmoRecordCount(const Instance&) override { return 0; }
  uint32_t AmmoRecordKey(const Instance&, uint32_t) override { return 0; }
  int32_t ClipSize(const Instance&) override { return 0; }
  uint32_t LoadoutCount(const Instance&) override { return 0; }
  int32_t SelectedLoadoutIndex(const Instance&) override { return 0; }
  bool LoadoutUsesAmmo(const Instance&, uint32_t, int32_t) override { return false; }
  bool IsLoadoutUsable(const Instance&, int32_t) override { return false; }
  void SetLoadedCount(Instance&, int32_t) override {}
  void AmmunitionRanOut(Instance&) override {}
  void TopUpClip(Instance&) override {}
  void SetHolder(Instance&, Instance*) override {}
  void Stow(Instance&, bool) override {}
  void Unstow(Instance&) override {}
  void ClearBurst(Instance&) override {}
  void ApplyLoadoutAnimSets(Instance&) override {}
  void ApplyHolderUpgrades(Instance&) override {}
  void ResetHandLoadouts(Instance&) override {}
  void SelectLoadout(Instance&, int32_t, bool) override {}
  void SetFlag20(Instance&, bool) override {}
  void SendHolsterMessage(Instance&, bool, bool) override {}
};

ServiceSlot<ItemWeaponAccess>& ItemWeaponAccessSlot();
/// The weapon answers in force; never null.
inline ItemWeaponAccess& GetItemWeaponAccess() { return ItemWeaponAccessSlot().Get(); }

}  // namespace zyn
