#pragma once
// The saved unit list (the record WriteStreamUnitList writes into a save: a 16-byte head with
// the entry count at +12, then one 136-byte entry per unit: its id, 1 when it was loading, its
// name from byte 5), read back when a saved level loads: the level load keeps and requests
// the listed units, and the save's restore unloads every unit it does not list as loaded.
// The list comes from a save, so its count and names are checked before use.
//
//   zyn::SavedUnitList list;
//   if (zyn::ReadSavedUnitList(bytes, size, list)) zyn::UnloadStreamUnitsNotListed(list);

#include <cstdint>

#include "engine/core/statics/Service.h"

namespace zyn {

struct SavedUnitList {
  static constexpr uint32_t kMaxUnits = 16;
  static constexpr uint32_t kNameSize = 131;
  struct Entry {
    int32_t unitId = -1;
    bool loading = false;
    char name[kNameSize] = {};
  };
  uint32_t count = 0;
  Entry units[kMaxUnits];
};

/// Reads a list of `size` bytes; false (logged, `out` emptied) when its count exceeds 16 or
/// its entries do not fit. A name is cut at the entry's end.
bool ReadSavedUnitList(const uint8_t* bytes, uint32_t size, SavedUnitList& out);
/// Unloads (without saving) every loading or loaded unit the list does not name as loaded.
void UnloadStreamUnitsNotListed(const SavedUnitList& list);

/// What a level load asks of the save system and the players. The least services keep no
/// saved lists and know no players.
class LevelLoadServices {
 public:
  virtual ~LevelLoadServices() = default;
  /// The saved unit list recorded for the level unit; null when the save has none.
  virtual const uint8_t* FindSavedUnitList(int32_t unitId, uint32_t& bytes) = 0;
  /// Writes the home unit of each player's instance (at most `capacity`); returns the count.
  virtual uint32_t GetPlayerHomeUnits(int32_t* unitIds, uint32_t capacity) = 0;
};
ServiceSlot<LevelLoadServices>& LevelLoadServicesSlot();

}  // namespace zyn
