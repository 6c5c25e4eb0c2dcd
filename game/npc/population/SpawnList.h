#pragma once
// A spawn list of placement data, read in place once checked: a count, then 12-byte entries
// {object id, weight (also the spawns before a sequential cursor moves on), entry id, the
// intro id of an instance to attach the spawn to, the spawn's placement data}. The attach
// word names an instance by intro id: an instance's address cannot come from a file.
//
//   const SpawnList* list = AsCheckedSpawnList(bytes, section, size, &why);
//   for (const SpawnListEntry& entry : list->Entries()) ...

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/core/Ptr32.h"

struct SpawnListEntry {
  uint16_t objectId;
  uint8_t weight;
  uint8_t entryId;
  uint32_t attachIntroId;           ///< 0: none
  zyn::Ptr32<const void> placement;  ///< null: none
};
static_assert(sizeof(SpawnListEntry) == 12 && offsetof(SpawnListEntry, placement) == 8);

struct SpawnList {
  uint32_t count;
  SpawnListEntry entries[1];  ///< `count` of them

  std::span<const SpawnListEntry> Entries() const { return {entries, count}; }
  /// The sum of the weights.
  uint32_t TotalWeight() const;
  /// A random entry by weight among those `accept` takes (all without it): a draw modulo the
  /// sum of their weights picks the entry whose running sum first exceeds it. Weights that
  /// sum to 0 choose nothing.
  const SpawnListEntry* RandomByWeight(bool (*accept)(const SpawnListEntry&) = nullptr) const;
};

/// Bytes a placement record must hold from where its placement pointer points.
inline constexpr size_t kSpawnPlacementMinBytes = sizeof(uint32_t);

/// The list at `list` when it lies whole inside [section, section + size), on a word
/// boundary, with each entry's placement inside too; else null with `why` (never null) set.
const SpawnList* AsCheckedSpawnList(const void* list, const void* section, size_t size, const char** why);
