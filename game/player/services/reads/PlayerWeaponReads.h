#pragma once
// What the weapon, loadout and inventory conditions of the state controls ask of an owner's
// inventory and of the weapons in it: the equipped and second weapons, the slot of the
// equipped one, whether items can be used and supplied, and of a weapon its loadout entries
// (selected, second, their modes and identifiers), its link slots and its ammunition. Items
// and weapons are named by their instances; a weapon is an item with a weapon component.
//
//   zyn::PlayerWeaponReads& reads = zyn::GetPlayerWeaponReads();
//   if (zyn::Instance* gun = reads.EquippedWeapon(*owner)) mode = reads.LoadoutMode(*gun, zyn::kSelectedLoadout);
//
// The game's reads answer from the inventory and weapon components where they keep what is
// asked; what the weapons do not keep yet (a second loadout index, link slots, ready and
// network flags, ammunition counts per link slot, loadout identifiers, supply requests) answers
// as a weapon without it: no second loadout, no link slot, not ready, no ammunition, no
// identifier, nothing to supply.

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

class Instance;

/// The loadout index that names the weapon's selected entry.
inline constexpr int32_t kSelectedLoadout = -1;
/// The index of a loadout that is not set.
inline constexpr int32_t kNoSecondLoadout = -1;

/// What a link slot of a weapon holds.
enum class LinkSlotState : uint8_t {
  kUndefined,  ///< the weapon has no such slot
  kEmpty,      ///< defined and holding nothing
  kFilled,     ///< defined, flagged and holding an item
  kUnflagged,  ///< defined and holding an item, but not flagged
};

/// An item's inventory-member record as the requirement test sees it.
enum class MemberRequirements : uint8_t { kNoMember, kMet, kUnmet };

class PlayerWeaponReads {
 public:
  virtual ~PlayerWeaponReads() = default;

  // The owner's inventory.
  virtual bool HasInventory(Instance& owner) = 0;
  /// The equipped / second weapon slot's item when it has a weapon component; else null.
  virtual Instance* EquippedWeapon(Instance& owner) = 0;
  virtual Instance* SecondWeapon(Instance& owner) = 0;
  /// The equipped slot's key (0 none) and its item type (-1 absent).
  virtual uint32_t EquippedSlotKey(Instance& owner) = 0;
  virtual int32_t EquippedSlotItemType(Instance& owner) = 0;
  /// The weapon in the equipped slot (with `second`, or when that slot is empty, the one in
  /// the second weapon slot) is usable and can be supplied.
  virtual bool CanSupplySlotWeapon(Instance& owner, bool second) = 0;
  virtual bool CanUseItem(Instance& owner, Instance& item) = 0;
  /// The item of the type has an inventory-member record in state 3.
  virtual bool IsItemTypeInState3(Instance& owner, int32_t itemType) = 0;
  virtual Instance* FindItemOfType(Instance& owner, int32_t itemType) = 0;
  /// The equipped slot's item has a weapon component and its member record is in state 3.
  virtual bool IsEquippedWeaponInState3(Instance& owner) = 0;
  /// An item of the type (not -1) with a weapon component is held.
  virtual bool HasWeaponItemOfType(Instance& owner, int32_t itemType) = 0;
  /// The item has a weapon component the inventory can use.
  virtual bool CanUseWeapon(Instance& owner, Instance& item) = 0;
  /// The item's requirements are met, it is a weapon, and it needs no supply or can be
  /// supplied (asked with no key).
  virtual bool CanSupplyWeapon(Instance& owner, Instance& item) = 0;
  /// Among the items that can be supplied for the three-byte request, the one of the second
  /// weapon slot's item type, else the one with the lowest priority; null when none.
  virtual Instance* FindSuppliableItem(Instance& owner, const uint8_t request[3]) = 0;

  // An item.
  virtual MemberRequirements Requirements(Instance& item) = 0;
  /// The item has a flammable component whose fire is active (state 2, 3 or 4).
  virtual bool IsBurning(Instance& item) = 0;
  /// The item type its definition records; -1 without one.
  virtual int32_t DefinitionItemType(Instance& item) = 0;

  // A weapon (an item with a weapon component).
  virtual bool HasWeapon(Instance& item) = 0;
  /// The weapon's link flag and link slot number (0 without).
  virtual bool LinkFlag(Instance& weapon) = 0;
  virtual int32_t LinkSlot(Instance& weapon) = 0;
  virtual LinkSlotState LinkSlotOf(Instance& weapon, int32_t slot) = 0;
  /// The item in the link slot; null when it holds none.
  virtual Instance* LinkSlotItem(Instance& weapon, int32_t slot) = 0;
  virtual bool TestReadyFlags(Instance& weapon) = 0;
  virtual bool TestNetworkReady(Instance& weapon) = 0;
  virtual int32_t CountInventoryAmmo(Instance& weapon, int32_t linkSlot) = 0;
  virtual int32_t CountLoadoutAmmo(Instance& weapon, int32_t slot, int32_t linkSlot) = 0;
  virtual int32_t LoadoutAmmoValue(Instance& weapon, int32_t slot) = 0;
  /// The selected loadout index (may be -1), the second loadout index (-1 unset) and the
  /// weapon data's loadout count.
  virtual int32_t SelectedLoadout(Instance& weapon) = 0;
  virtual int32_t SecondLoadout(Instance& weapon) = 0;
  virtual int32_t LoadoutCount(Instance& weapon) = 0;
  /// The mode of the entry at the index clamped to the last (kSelectedLoadout, or another
  /// index below 0: the selected entry): its own mode when its override byte is set, else the
  /// weapon data's default mode.
  virtual int32_t LoadoutMode(Instance& weapon, int32_t index) = 0;
  /// The load count lies in 1..capacity-1, or with `full` equals the capacity; when so the
  /// weapon's timer end is set to now plus its timer length.
  virtual bool TestLoadAndStamp(Instance& weapon, bool full) = 0;
  virtual bool IsLoadoutUsable(Instance& weapon, int32_t index, bool needFirst, bool needSecond) = 0;
  virtual bool HasLoadoutAmmo(Instance& weapon, int32_t index) = 0;
  virtual void SelectLoadout(Instance& weapon, int32_t index, bool forced) = 0;
  /// The 32-bit identifier of the entry at the index / of the loadout record in use; false
  /// when there is none (no weapon data, index out of range, no record).
  virtual bool LoadoutIdentifier(Instance& weapon, int32_t index, uint32_t* out) = 0;
  virtual bool InUseIdentifier(Instance& weapon, uint32_t* out) = 0;
};

ServiceSlot<PlayerWeaponReads>& PlayerWeaponReadsSlot();
/// The reads in force; never null.
inline PlayerWeaponReads& GetPlayerWeaponReads() { return PlayerWeaponReadsSlot().Get(); }

}  // namespace zyn
