#pragma once
// The game-flow data's table of area maps, as the world map reads it (loaded data: every
// pointer a relocated 32-bit word). Each map covers one stream unit; two placed reference
// objects give its corners in the world.
//
//   zyn::GetWorldMap().SetMapTable({records, count});

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// A counted list of 32-bit words in a map record (camp ids, region keys).
struct WorldMapWordList {
  uint32_t count;
  Ptr32<const uint32_t> words;
};
static_assert(sizeof(WorldMapWordList) == 8);

/// Whether the list holds the word.
inline bool WordListHolds(const WorldMapWordList& list, uint32_t word) {
  for (uint32_t i = 0; i < list.count; ++i)
    if (list.words.Get()[i] == word) return true;
  return false;
}

struct WorldMapRecord {
  uint16_t mapId;    ///< the stream unit the map covers
  uint16_t cornerA;  ///< intro ids of the two reference objects
  uint16_t cornerB;
  uint8_t initiallyDiscovered;
  uint8_t reserved;
  uint32_t mapNumber;             ///< the number the movie knows the map by
  Ptr32<const char> imageName;    ///< "null" (or no name): the map has no image
  WorldMapWordList camps;         ///< camp ids of the base-camp registry
  WorldMapWordList visibleRegions;      ///< region keys
  WorldMapWordList semiVisibleRegions;  ///< region keys
};
static_assert(sizeof(WorldMapRecord) == 40);
static_assert(offsetof(WorldMapRecord, mapNumber) == 8 && offsetof(WorldMapRecord, camps) == 16);
static_assert(offsetof(WorldMapRecord, semiVisibleRegions) == 32);

/// The table the world map reads; empty until the game-flow data is there.
struct WorldMapTable {
  const WorldMapRecord* records = nullptr;
  uint32_t count = 0;
};

}  // namespace zyn
