/*
 * Lays each list of scene entries out as one array followed by an object record per entry; the
 * header's second list and the cells' lists go through the same routine, each with its length
 * stored beside its pointer.
 */
#include "tools/packer/units/UnitSceneEntriesWriter.h"

#include <cstddef>

#include "engine/instance/units/UnitData.h"

namespace packer {

uint32_t LayOutSceneEntries(ByteLayout& out, const std::vector<SceneEntrySource>& entries) {
  if (entries.empty()) return 0;
  // The whole array is taken before any record, so the entries stay contiguous: two entries give
  // entry 0, entry 1, record 0, record 1.
  const uint32_t first = out.Append(entries.size() * sizeof(zyn::SceneCellEntry));
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto entry = static_cast<uint32_t>(first + i * sizeof(zyn::SceneCellEntry));
    const uint32_t record = out.Append(sizeof(zyn::SceneObjectRecord));
    out.Put<uint32_t>(record + offsetof(zyn::SceneObjectRecord, flags), entries[i].recordFlags);
    out.Put<uint8_t>(record + offsetof(zyn::SceneObjectRecord, cellBits), entries[i].cellBits);
    out.Point(entry + offsetof(zyn::SceneCellEntry, record), record);
    out.Put<uint32_t>(entry + offsetof(zyn::SceneCellEntry, flags), entries[i].entryFlags);
  }
  return first;
}

void LayOutSceneDescription(ByteLayout& out, uint32_t header, const std::vector<uint32_t>& cells, uint16_t firstWord,
                            const std::vector<std::vector<SceneEntrySource>>& cellEntries,
                            const std::vector<SceneEntrySource>& secondEntries) {
  out.Put<uint16_t>(header + offsetof(zyn::UnitHeader, firstWord), firstWord);
  out.Put<uint32_t>(header + offsetof(zyn::UnitHeader, secondEntryCount), static_cast<uint32_t>(secondEntries.size()));
  if (!secondEntries.empty()) {
    out.Point(header + offsetof(zyn::UnitHeader, secondEntries), LayOutSceneEntries(out, secondEntries));
  }
  // Stops at the shorter of the two lists. A cell without entries keeps its count and pointer
  // fields as they were, unlike the header's count, which is written even when it is 0.
  for (size_t i = 0; i < cells.size() && i < cellEntries.size(); ++i) {
    if (cellEntries[i].empty()) continue;
    out.Put<uint32_t>(cells[i] + offsetof(zyn::UnitCell, entryCount), static_cast<uint32_t>(cellEntries[i].size()));
    out.Point(cells[i] + offsetof(zyn::UnitCell, entries), LayOutSceneEntries(out, cellEntries[i]));
  }
}

}  // namespace packer
