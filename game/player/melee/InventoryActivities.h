#pragma once
// Activities of player controllers 0 and 1 that use the inventory for the length of a state,
// from the state's property entries: readying and using the slot of an item type (entries
// 304, 305, with entries 615 and 616), activating the equipped slot (306), lending slot
// references to the character (322, entry 617) and selecting a weapon id for a while (323,
// entry 618; an NPC without inventory selects through its own behaviour).
//
//   Running(323, &TemporaryWeapon_Enter, nullptr, &TemporaryWeapon_Exit, &TemporaryWeapon_Update)

#include <cstdint>

namespace zyn {

class StateControl;

/// The list a type-42 value names: a count word, then that many handle-table indices. Only
/// the first kMaxIndices are read (the table has no more entries).
struct InventoryIndexList {
  static constexpr uint32_t kMaxIndices = 4;
  uint32_t count;
  uint32_t indices[kMaxIndices];
};

// Entry 304: the item type's slot is readied on entry and, with entry 616, used on exit.
void ReadyItemType_Enter(StateControl* ctx);
void ReadyItemType_Exit(StateControl* ctx);
// Entry 305: the item type's slot is used on entry.
void UseItemType_Enter(StateControl* ctx);
// Entry 306: the equipped slot is activated and its items told (the grapple is reattached).
void ActivateEquipped_Enter(StateControl* ctx);
// Entry 322: the listed slot references name the character while the state runs.
void ReserveSlots_Enter(StateControl* ctx);
void ReserveSlots_Exit(StateControl* ctx);
// Entry 323: entry 618's weapon id is selected while the state runs.
void TemporaryWeapon_Enter(StateControl* ctx);
void TemporaryWeapon_Update(StateControl* ctx);
void TemporaryWeapon_Exit(StateControl* ctx);

}  // namespace zyn
