#pragma once
// The world map's save block: a 12-byte head (the save entry's own head word, a reserved
// word, the map count) and one 12-byte row per map, in the order of the map table.
// Little-endian, as every save block.

#include <cstdint>

namespace zyn {

struct WorldMapSaveHead {
  uint32_t entryHead;  ///< written by the save code
  uint32_t reserved;   ///< 0
  uint32_t count;
};
static_assert(sizeof(WorldMapSaveHead) == 12);

struct WorldMapSaveRow {
  uint32_t mapId;
  uint32_t discovered;  ///< 0 or 1
  uint32_t order;       ///< 1 for the first map discovered, 0 for none
};
static_assert(sizeof(WorldMapSaveRow) == 12);

}  // namespace zyn
