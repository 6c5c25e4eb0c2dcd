#pragma once
// The multiplayer class kits (one entry per player class: the items and ammunition a player of
// that class starts a round with, and the default choices of its three chosen items) and the
// game-mode item lists (the starting items of an object in a game mode). Read in place;
// pointers are relocated 32-bit words. Check a table with ClassKitTableFits before any pointer
// of it is followed.
//
//   if (!zyn::ClassKitTableFits(table, section, size, &why)) ...   // refused: `why` names the record
//   inventory.GrantClassKit(table, chosenA, chosenB, chosenC);

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/components/inventory/InventoryData.h"

namespace zyn {

/// Class kit entries a table may hold (far more than the game's classes).
inline constexpr uint32_t kMaxClassKitEntries = 256;

/// A list of item ids as a class kit lays it out: the pointer first.
struct ClassKitItemList {
  Ptr32<const uint16_t> ids;
  uint32_t count;
};
static_assert(sizeof(ClassKitItemList) == 8);

/// A list of ammunition grants as a class kit lays it out: the pointer first.
struct ClassKitGrantList {
  Ptr32<const InventoryGrantEntry> entries;
  uint32_t count;
};
static_assert(sizeof(ClassKitGrantList) == 8);

/// One class's kit.
struct ClassKitEntry {
  int32_t classId;               ///< +0 the class value of the player's network player info
  ClassKitGrantList ammoGrants;  ///< +4
  ClassKitItemList items3;       ///< +12 granted after the ammunition
  ClassKitItemList items1;       ///< +20 granted first
  ClassKitItemList items2;       ///< +28 granted second, in game mode 11 only
  uint8_t reserved0[8];
  uint16_t defaultChosen[3];     ///< +44 the chosen items given as 0 take these
  uint8_t reserved1[10];
};
static_assert(sizeof(ClassKitEntry) == 60);
static_assert(offsetof(ClassKitEntry, items3) == 12 && offsetof(ClassKitEntry, items1) == 20 &&
              offsetof(ClassKitEntry, items2) == 28 && offsetof(ClassKitEntry, defaultChosen) == 44);

/// The table: a count and its entries.
struct ClassKitTable {
  uint32_t count;
  Ptr32<const ClassKitEntry> entries;
};
static_assert(sizeof(ClassKitTable) == 8);

/// One entry of a game mode's item list: the starting items of an object and the activation
/// listener it takes (null none).
struct GameModeItemEntry {
  uint32_t objectId;
  StartingItems items;
  Ptr32<const void> listener;
};
static_assert(sizeof(GameModeItemEntry) == 32 && offsetof(GameModeItemEntry, listener) == 28);

/// True when the table, its entries and every list they point at lie inside [section, section
/// + size) and the count is at most kMaxClassKitEntries; on false `why` names the broken record.
bool ClassKitTableFits(const ClassKitTable* table, const void* section, size_t size, const char** why);

/// The entry of a class; null when none.
const ClassKitEntry* FindClassKit(const ClassKitTable& table, int32_t classId);

}  // namespace zyn
