// The batching order of a terrain instance's groups, used by the back ends' terrain draws.

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/render/terrain/CommonRenderTerrainInstance.h"

namespace zyn {

namespace {

// The pass flags that decide batching.
constexpr uint16_t kBatchFlagsMask = 0x8041;

bool IsBatchable(const TerrainGroupRecord& record) {
  return record.material != nullptr && record.material->IsOpaqueForGroup(record.textures);
}

bool IsTessellated(const TerrainGroupRecord& record) {
  return record.material != nullptr && record.material->IsTessellated();
}

// Only bits 0, 6 and 15 survive the mask, so passes differing elsewhere, such as 0x8043 and
// 0x8041, count as equal.
uint16_t BatchFlags(const TerrainGroupRecord& record) {
  return record.material != nullptr ? uint16_t(record.material->GetPassMask(0) & kBatchFlagsMask) : 0;
}

}  // namespace

bool CompareTerrainGroups(const TerrainGroupRecord* records, uint32_t a, uint32_t b) {
  const bool firstA = IsBatchable(records[a]) && !IsTessellated(records[a]);
  const bool firstB = IsBatchable(records[b]) && !IsTessellated(records[b]);
  if (firstA != firstB) return firstA;
  const uint16_t flagsA = BatchFlags(records[a]);
  const uint16_t flagsB = BatchFlags(records[b]);
  if (flagsA != flagsB) return flagsA < flagsB;
  // The index breaks ties, so no two groups compare equal and std::sort, which is not stable,
  // still gives one fixed order.
  return a < b;
}

void SortTerrainGroups(CommonRenderTerrainInstance* instance, TerrainGroupRecord* records) {
  const uint32_t count = instance->groupCount_;
  if (count == 0) return;
  // SetMaterial marks a change in the first record alone, which is why one test covers them all.
  if (instance->sortReady_ && records[0].batch != TerrainGroupRecord::kUnsorted) return;
  if (!instance->sortReady_) {
    for (uint32_t i = 0; i < count; ++i) std::memset(records[i].textures.spare, 0, sizeof(records[i].textures.spare));
    instance->sortReady_ = true;
  }
  // Indices are sorted and the records stay put, because a record's index is also its terrain
  // group's index.
  std::vector<uint32_t> order(count);
  for (uint32_t i = 0; i < count; ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [records](uint32_t a, uint32_t b) { return CompareTerrainGroups(records, a, b); });
  const CommonRenderTerrain* terrain = static_cast<const CommonRenderTerrain*>(instance->GetTerrain());
  uint16_t batch = 0;
  for (uint32_t place = 0; place < count; ++place) {
    TerrainGroupRecord& current = records[order[place]];
    if (place != 0) {
      const TerrainGroupRecord& previous = records[order[place - 1]];
      // Both sides' flags are compared masked, so equal flags always share a batch.
      const bool split = !IsBatchable(current) || !IsBatchable(previous) || IsTessellated(current) ||
                         IsTessellated(previous) || BatchFlags(previous) != BatchFlags(current) ||
                         terrain->GetGroup(order[place - 1]).secondWord != terrain->GetGroup(order[place]).secondWord;
      // Suppose groups 0 and 2 are batchable with flags 0x1 and equal words, 3 is batchable with
      // 0x40, 1 is not batchable and none is tessellated: the order is 0, 2, 3, 1 and the batches
      // are 0, 0, 1, 2.
      if (split) ++batch;
    }
    current.sortPosition = static_cast<uint16_t>(place);
    // Group 0 gets its number here too, which replaces kUnsorted and lets the next call return
    // early.
    current.batch = batch;
  }
}

}  // namespace zyn
