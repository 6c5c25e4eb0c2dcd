/*
 * Backs the terrain walk's three work lists with static arrays, which each view refills from the
 * start, so one view's entries must be used before the next Begin.
 */
#include "engine/render/dx9/terrain/PCTerrainWorkLists.h"

#include <initializer_list>

#include "engine/core/log/Log.h"
#include "engine/render/terrain/RadixSortDrawRecords.h"

namespace zyn {

namespace {

// The extra slot lets a full list still take its terminating entry.
constexpr uint32_t kListRoom = PCTerrainWorkList::kCapacity + 1;

TerrainDrawEntry gMaterialEntries[kListRoom];
TerrainDrawEntry gSortedEntries[kListRoom];
TerrainDrawEntry gLightEntries[kListRoom];
// One scratch array serves all three lists, so sorts cannot overlap.
TerrainDrawEntry gScratch[PCTerrainWorkList::kCapacity];

}  // namespace

PCTerrainWorkLists::PCTerrainWorkLists() {
  material.entries = gMaterialEntries;
  sorted.entries = gSortedEntries;
  light.entries = gLightEntries;
  for (PCTerrainWorkList* list : {&material, &sorted, &light}) list->dropped = &dropped_;
}

void PCTerrainWorkLists::Begin(uint32_t frameIndex) {
  // started_ makes the very first call count as a new frame even when its index is 0.
  if (!started_ || frameIndex != frameIndex_) {
    if (dropped_ != 0) Log("[Render] terrain: %u work-list entries past the lists' capacity were dropped", dropped_);
    dropped_ = 0;
    frameIndex_ = frameIndex;
    started_ = true;
  }
  material.count = sorted.count = light.count = 0;
}

void PCTerrainWorkLists::Sort(PCTerrainWorkList& list) { RadixSortDrawRecords(list.entries, list.count, gScratch); }

PCTerrainWorkLists& GetTerrainWorkLists() {
  // Lives as long as the process: it owns no resources.
  static auto* lists = new PCTerrainWorkLists;
  return *lists;
}

}  // namespace zyn
