#pragma once
// The entries of a unit's scene description that the world marks before the scene builds the
// unit's cell group: each cell's entry list and the description's second list. An entry
// names an object record; the record's flags decide whether registration marks the entry.
// The unit writer lays these out (its choice of free words); CheckUnitData checks every
// count and pointer before registration writes a mark.
//
//   for (const zyn::SceneCellEntry& entry : cell entries) if (entry.record->flags & kMarkedEntries) ...

#include <cstddef>
#include <cstdint>

#include "engine/core/Ptr32.h"

namespace zyn {

/// The record a scene entry names (16 bytes).
struct SceneObjectRecord {
  static constexpr uint32_t kMarkedEntries = 0x4;     // flags: every entry naming it is marked
  static constexpr uint8_t kMarkedCellEntries = 0x1;  // cellBits: its cell entries are marked

  uint32_t flags;         // +0
  uint8_t reserved4[8];
  uint8_t cellBits;       // +12
  uint8_t reserved13[3];
};
static_assert(sizeof(SceneObjectRecord) == 16);
static_assert(offsetof(SceneObjectRecord, cellBits) == 12);

/// An entry of a cell's list or of the description's second list (16 bytes).
struct SceneCellEntry {
  static constexpr uint32_t kMarked = 0x1;  // flags: marked by the unit's registration

  Ptr32<SceneObjectRecord> record;  // +0
  uint32_t flags;                   // +4
  uint32_t words[2];                // +8 the scene's
};
static_assert(sizeof(SceneCellEntry) == 16);
static_assert(offsetof(SceneCellEntry, flags) == 4);

}  // namespace zyn
