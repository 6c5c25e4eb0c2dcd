#pragma once
// The game's collectible table: for each collectible index (0-255) its kind (0, 1 or 2), the
// object of its model, its group and whether its region counts it; the groups, each an
// ordered list of indexes with its flag bytes and found by index or name; and the data set's
// three collectible lists. The player-info keeps one byte per index
// (bit 0 found, bit 1 seen). The table of the game's data is not loaded yet: the least table
// in force until it is knows every index as a plain collectible (kind 2) without model,
// group or region count, and no group by name and no list.
//
//   const zyn::CollectibleEntry* entry = zyn::GetCollectibleTable().Find(index);
//   if (entry != nullptr && entry->group != zyn::CollectibleEntry::kNoGroup) ...

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct CollectibleEntry {
  static constexpr int32_t kNoGroup = -1;
  uint8_t kind;          ///< 0, 1 or 2
  uint8_t regionCounts;  ///< non-zero: the region counts it
  uint32_t objectId;     ///< the model's object (0: none)
  int32_t group;         ///< kNoGroup: none
};

/// A group of collectibles: its members in their order.
struct CollectibleGroup {
  static constexpr uint32_t kMostMembers = 64;
  uint8_t ordered;   ///< non-zero: finding one finds every member listed before it
  uint8_t flag;      ///< non-zero: its kind-1 members are not counted by their region
  uint32_t count;
  uint8_t members[kMostMembers];
};

class CollectibleTable {
 public:
  /// Bounds of a collectible index.
  static constexpr int32_t kCount = 256;
  /// Bits of a player-info collectible byte.
  static constexpr uint8_t kFound = 1;
  static constexpr uint8_t kSeen = 2;

  virtual ~CollectibleTable() = default;
  /// The entry of an index; null outside 0-255 or when the table has none.
  virtual const CollectibleEntry* Find(int32_t index) = 0;
  /// The group record; null when none.
  virtual const CollectibleGroup* FindGroup(int32_t group) = 0;
  /// The index of the group of that name; kNoGroup when none.
  virtual int32_t FindGroupByName(const char* name) = 0;
  /// Collectible list 0, 1 or 2 of the data set (its members); null for another list or none.
  virtual const CollectibleGroup* FindList(uint32_t list) = 0;
};

ServiceSlot<CollectibleTable>& CollectibleTableSlot();
inline CollectibleTable& GetCollectibleTable() { return CollectibleTableSlot().Get(); }

}  // namespace zyn
