#pragma once
// A game mode's level table as the game-flow record stores it: the number of levels, their
// 12-byte entries (the experience that reaches each level and the skill points it grants)
// and the highest prestige the mode allows. The single-player progression reads the current
// mode's table; the multiplayer profile reads mode 13's.
//
//   const zyn::StoredLevelTable& table = entry->levels;
//   for (uint32_t i = 0; i < table.count; ++i) ... table.entries[i].threshold ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// One level of a level table (loaded layout, 12 bytes).
struct ProgressionLevelEntry {
  uint32_t reserved;
  uint32_t threshold;    ///< the experience that reaches the level
  uint32_t skillPoints;  ///< the skill points the level grants
};
static_assert(sizeof(ProgressionLevelEntry) == 12);
static_assert(offsetof(ProgressionLevelEntry, threshold) == 4 && offsetof(ProgressionLevelEntry, skillPoints) == 8);

/// A level table in loaded data: {count, entries, maximum prestige}; no entries with count 0.
struct StoredLevelTable {
  uint32_t count;
  Ptr32<const ProgressionLevelEntry> entries;
  int32_t maxPrestige;
};
static_assert(sizeof(StoredLevelTable) == 12);

}  // namespace zyn
