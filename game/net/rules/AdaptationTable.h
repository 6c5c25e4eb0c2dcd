#pragma once
// The level's table of multiplayer adaptations as the game-rules component data holds it: an
// entry count and a 32-bit pointer word to the 52-byte entries. Entries are read in place; an
// adaptation's index is its position in the table.
//
//   const uint8_t* entry = zyn::FindAdaptationEntry(table, index);   // null past the table

#include <cstdint>

namespace zyn {

/// The stored table header.
struct AdaptationTable {
  static constexpr uint32_t kEntryBytes = 52;
  uint32_t count = 0;
  uint32_t entries = 0;  ///< Ptr32 word of the first entry
};
static_assert(sizeof(AdaptationTable) == 8, "the adaptation table header: count, entries");

/// The entry at the index; null without a table, without entries or for an index not below
/// the count.
const uint8_t* FindAdaptationEntry(const AdaptationTable* table, uint8_t index);

}  // namespace zyn
