#pragma once
// Lays out the entries of a unit's scene description that registration marks: each cell's
// entry list and the header's second list, every entry with an object record of its own.
//
//   unit.cellEntries = {{{.recordFlags = 0x4}}, {{.cellBits = 0x1}}};  // cells 0 and 1
//   unit.secondEntries = {{.recordFlags = 0x4}};

#include <cstdint>
#include <vector>

#include "tools/packer/archives/ByteLayout.h"

namespace packer {

struct SceneEntrySource {
  uint32_t recordFlags = 0;  // the object record's flags (0x4: marked)
  uint8_t cellBits = 0;      // the object record's byte +12 (bit 0: marked in a cell's list)
  uint32_t entryFlags = 0;   // the entry's own flags as written
};

/// Appends `entries` with their object records; answers their offset (0 when there are none).
uint32_t LayOutSceneEntries(ByteLayout& out, const std::vector<SceneEntrySource>& entries);

/// Gives the header at `header` its first word and second list, and each cell of `cells`
/// (offsets by cell index) its entries of `cellEntries`.
void LayOutSceneDescription(ByteLayout& out, uint32_t header, const std::vector<uint32_t>& cells, uint16_t firstWord,
                            const std::vector<std::vector<SceneEntrySource>>& cellEntries,
                            const std::vector<SceneEntrySource>& secondEntries);

}  // namespace packer
