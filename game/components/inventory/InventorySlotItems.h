#pragma once
// The item list of one inventory slot: up to 16 carried items of one object, the first being
// the slot's representative, with the count of the items that count, the use mode that says
// which of them a dual-use weapon fires, and the operations that apply carry states to every
// item of the slot at once.
//
//   zyn::InventorySlotItems& slot = *inventory.FindSlot(objectId);
//   slot.AddItem(inventory, *bow, /*single=*/false);      // the bow represents the slot
//   slot.StowAll(inventory, /*resetRecord=*/false, /*play=*/true);
//   slot.ReleaseAll(inventory, kReleaseKill, objectId);   // every item killed, the list empty

#include <cstdint>

#include "engine/core/events/EventManager.h"

namespace zyn {

class Instance;
class InventoryComponent;
class InventoryMemberComponent;

/// Items one slot holds.
inline constexpr uint32_t kSlotItemCapacity = 16;

/// How a released item leaves its slot.
inline constexpr uint32_t kReleaseTakeOut = 0;  ///< taken out of the list only
inline constexpr uint32_t kReleaseDetach = 1;   ///< detached from the holder
inline constexpr uint32_t kReleaseKill = 2;     ///< hidden and killed

/// Use modes of a slot: which items a dual-use weapon admits. Other values admit all.
inline constexpr uint32_t kUseInTurn = 0;
inline constexpr uint32_t kUseNone = 1;
inline constexpr uint32_t kUseFirst = 2;
inline constexpr uint32_t kUseSecond = 3;

/// Positions published for the modes that name no item.
inline constexpr float kPublishedNone = -1.0f;
inline constexpr float kPublishedFirst = -101.0f;
inline constexpr float kPublishedSecond = -102.0f;

struct InventorySlotItems {
  /// Adds an item. An allowed item (not flagged 0x200, or its definition admits it) that is
  /// not single replaces the list: the old items are released and it becomes the
  /// representative. Otherwise it is appended (a seventeenth item, or one already listed, is
  /// ignored) and, when allowed, counted. Capacity bonuses are added either way.
  void AddItem(InventoryComponent& inventory, Instance& item, bool single);
  /// The item's capacity bonuses go and it loses its holder; mode kReleaseDetach detaches it,
  /// kReleaseKill hides and kills it. The list itself is not changed.
  static void RemoveItem(InventoryComponent& inventory, Instance& item, uint32_t mode);
  /// Removes every live item with the mode and empties the list.
  void ReleaseAll(InventoryComponent& inventory, uint32_t mode, uint32_t key);
  /// Stows every live item whose holder has the traits its definition requires.
  void StowAll(InventoryComponent& inventory, bool resetRecord, bool play);
  /// Equips or holsters every live item (ApplyMemberState).
  void EquipAll(InventoryComponent& inventory, Instance* source, uint32_t value, bool holsterPath);
  /// Equips or holsters the items, leaving stowed ones (with skipStowed) and the active one.
  void ApplyToItems(InventoryComponent& inventory, Instance* source, uint32_t value, bool holsterPath,
                    bool skipStowed);
  /// Activates the slot's items for a listener; true when the items were applied (default
  /// listener) or at least one member was asked to play the listener's record.
  bool Activate(InventoryComponent& inventory, const void* listener, bool skipStowed, bool forced);
  /// Every live item's member applies its pending action.
  void ApplyPendingActions();

  /// True when the use mode admits the item at `position`. In-turn mode with no counted item
  /// admits nothing.
  bool AdmitsPosition(uint32_t position) const;
  /// The position the use mode names (in-turn mode with no counted item: 0).
  float PublishedPosition() const;
  /// Writes PublishedPosition to the holder's "dual_weapon_fire_control" variable.
  void PublishPosition(Instance* holder) const;
  /// True when some carried, active item whose holder meets its traits takes the ammunition.
  bool AnyWeaponTakesAmmo(uint32_t ammoKey) const;
  /// Re-derives both hand loadouts of every weapon item.
  void ResetHandLoadouts() const;
  /// Sends every live weapon item its holster (true) or draw message; with `linkedOnly` (the
  /// caller's mode) only to each weapon's linked weapon.
  void SendHolsterMessage(bool holster, bool linkedOnly) const;

  /// The representative item's instance, or null when it no longer resolves.
  Instance* Representative() const;
  /// The instance of item i, or null.
  Instance* ItemInstance(uint32_t i) const;

  uint32_t shown = 0;      ///< 1 while the slot's items are drawn
  uint32_t slotType = 0;   ///< the object type of the items
  uint32_t itemCount = 0;  ///< at most kSlotItemCapacity
  int32_t countedItems = 0;  ///< the representative plus each further allowed item
  InstanceHandle items[kSlotItemCapacity] = {};
  uint32_t useMode = kUseInTurn;
  uint32_t usePosition = 0;
  uint8_t keepResident = 0;
};

}  // namespace zyn
