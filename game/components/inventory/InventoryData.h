#pragma once
// The inventory block of a character's object data ("InventoryComponent" definition) as
// loaded: capacity grants, default ammunition counts, the starting items, the default
// activation listener and the slot sets. Read in place; pointers are relocated 32-bit words.
// Check a block with InventoryDataFits before any pointer of it is followed.
//
//   if (!zyn::InventoryDataFits(data, section, size, &why)) ...   // refused: `why` names the record
//   for (uint32_t i = 0; i < data->capacityGrants.count; ++i) data->capacityGrants.entries[i] ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// A grant's trait word with this bit set names no trait.
inline constexpr uint16_t kGrantNoTrait = 0x8000;
/// A slot-set index of none.
inline constexpr int32_t kNoSlotSet = -1;

/// A grant of a count of an item or ammunition key, bound to a trait unless kGrantNoTrait.
struct InventoryGrantEntry {
  int32_t key;
  uint16_t count;
  uint16_t trait;
};
static_assert(sizeof(InventoryGrantEntry) == 8);

/// A list of grants (capacity bonuses, ammunition grants).
struct InventoryGrantList {
  uint32_t count;
  Ptr32<const InventoryGrantEntry> entries;
};
static_assert(sizeof(InventoryGrantList) == 8);

/// The ammunition count a key starts with.
struct DefaultCountEntry {
  int32_t key;
  int16_t count;
  uint16_t reserved;
};
static_assert(sizeof(DefaultCountEntry) == 8);

struct DefaultCountList {
  uint32_t count;
  Ptr32<const DefaultCountEntry> entries;
};
static_assert(sizeof(DefaultCountList) == 8);

/// Object ids granted one each (0 skipped).
struct ItemIdList {
  uint32_t count;
  Ptr32<const uint16_t> ids;
};
static_assert(sizeof(ItemIdList) == 8);

/// The items and ammunition a character starts with (also the form of game-mode entries).
struct StartingItems {
  InventoryGrantList ammoGrants;
  ItemIdList firstItems;   ///< granted after the ammunition
  ItemIdList secondItems;  ///< granted before the ammunition
};
static_assert(sizeof(StartingItems) == 24);

/// A slot set: its key and the ammunition keys it shows.
struct InventorySlotSet {
  uint32_t key;
  Ptr32<const uint32_t> ammoKeys;
  uint32_t ammoKeyCount;
};
static_assert(sizeof(InventorySlotSet) == 12);

struct InventoryData {
  InventoryGrantList capacityGrants;  ///< +0
  DefaultCountList defaultCounts;     ///< +8
  StartingItems startingItems;        ///< +16
  Ptr32<const void> defaultListener;  ///< +40 activation listener; null none
  Ptr32<const InventorySlotSet> slotSets;  ///< +44
  uint32_t slotSetCount;                   ///< +48
  int32_t defaultSlotSet;                  ///< +52 kNoSlotSet none
};
static_assert(sizeof(InventoryData) == 56);
static_assert(offsetof(InventoryData, startingItems) == 16 && offsetof(InventoryData, defaultListener) == 40);

/// The definition key of inventory blocks.
inline constexpr const char* kInventoryDataName = "InventoryComponent";

/// True when the grant list's entries lie inside [section, section + size).
bool GrantListFits(const InventoryGrantList& list, const void* section, size_t size);
/// True when the starting items' three lists lie inside the section.
bool StartingItemsFit(const StartingItems& items, const void* section, size_t size);
/// True when the block and everything it points at lie inside the section and the default
/// slot set is none or one of its sets; on false `why` names the broken record.
bool InventoryDataFits(const InventoryData* data, const void* section, size_t size, const char** why);

/// Registers InventoryDataFits as the load check of "InventoryComponent" definitions.
void InstallInventoryDataHooks();

}  // namespace zyn
