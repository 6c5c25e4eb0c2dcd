/*
 * Packs batch, node, light and view numbers into 32-bit sort keys, then cuts the sorted entries
 * into runs that one drawable can cover. The key functions serve the sort and the run builders
 * follow it: a builder compares only neighbours, so entries left unsorted would split into more,
 * shorter runs. Runs beyond the caller's capacity are dropped silently.
 */
#include "engine/render/dx11/terrain/TerrainDrawEntries.h"

#include "engine/render/dx11/terrain/TerrainBlockLayout.h"

namespace zyn {

namespace {

constexpr uint32_t kMainBatchShift = 9;
constexpr uint32_t kMainNodeShift = 11;
constexpr uint32_t kFadeLayerShift = 20;
constexpr uint32_t kShadowBatchBits = 0x3FF;
constexpr uint32_t kShadowLightShift = 10;
constexpr uint32_t kShadowLightBits = 0x3F;
constexpr uint32_t kShadowCascadeShift = 16;
constexpr uint32_t kShadowCascadeBits = 0xF;
constexpr uint32_t kShadowPositionShift = 20;
constexpr uint32_t kShadowViewShift = 10;
constexpr uint32_t kImmediateBit = 19;

bool Immediate(uint32_t key) { return ((key >> kImmediateBit) & 1u) != 0; }

}  // namespace

// No field is masked, so each must fit: light set below 512, batch below 1024 (its bit 10 would
// land on the mirrored bit), node below 4096. Batch 3, node 2, set 5 give 0x200605, or 0x280605
// when mirrored.
uint32_t MainTerrainKey(uint32_t batch, uint32_t node, uint32_t lightSetId, bool mirrored) {
  return ((batch | (node << kMainNodeShift)) << kMainBatchShift) | lightSetId | (mirrored ? kTerrainMirroredKey : 0);
}

uint32_t FadeTerrainKey(uint32_t layer, uint32_t node, bool mirrored) {
  return (layer << kFadeLayerShift) | (mirrored ? kTerrainMirroredKey : 0) | node;
}

// Batch, light and cascades are cut to their widths; a position past 4095 loses its top bits in
// the shift. Batch 5, light 2, cascades 3, position 1 give 0x130805.
uint32_t ShadowLightTerrainKey(uint32_t batch, uint32_t lightIndex, uint32_t cascades, uint32_t sortPosition) {
  return (batch & kShadowBatchBits) | ((lightIndex & kShadowLightBits) << kShadowLightShift) |
         ((cascades & kShadowCascadeBits) << kShadowCascadeShift) | (sortPosition << kShadowPositionShift);
}

// The batch is not masked here: 1024 or more would spill into the view's bits.
uint32_t ShadowViewTerrainKey(uint32_t batch, uint32_t viewIndex) { return batch | (viewIndex << kShadowViewShift); }

uint32_t BuildMainTerrainRuns(const TerrainDrawEntry* sorted, uint32_t count, const uint16_t* sortPositions,
                              TerrainDrawRun* runs, uint32_t capacity) {
  uint32_t written = 0;
  const auto add = [&](const TerrainDrawRun& run) {
    if (written < capacity) runs[written++] = run;
  };
  // The stretch of runs whose batched passes are collected into one more run.
  uint32_t stretchFirst = 0;
  uint32_t stretchEnd = 0;
  uint32_t stretchMask = 0;
  uint32_t stretchPosition = 0;
  bool stretchImmediate = false;
  const auto closeStretch = [&] {
    if (stretchMask != 0) add({stretchFirst, stretchEnd - stretchFirst, stretchMask, stretchImmediate, true});
    stretchMask = 0;
  };
  for (uint32_t first = 0; first < count;) {
    const uint32_t low = sorted[first].key & kTerrainSortMask;
    uint32_t end = first;
    uint32_t mask = 0;
    while (end < count && (sorted[end].key & kTerrainSortMask) == low) mask |= sorted[end++].passMask;
    const bool immediate = Immediate(low);
    const uint32_t own = mask & ~kTerrainBatchedPasses;
    if (own != 0) add({first, end - first, own, immediate, false});
    const uint32_t batched = mask & kTerrainBatchedPasses;
    const uint32_t position = sortPositions[sorted[first].batch->group];
    // A run without batched passes also ends the stretch, because the batched run must cover one
    // unbroken range of entries. Masks 0x3 and 0x41 at one position give an own run of 0x2 for the
    // first, none for the second, then a batched run of 0x41 over both.
    if (batched == 0 || stretchMask == 0 || position != stretchPosition || immediate != stretchImmediate) {
      closeStretch();
      stretchFirst = first;
      stretchPosition = position;
      stretchImmediate = immediate;
    }
    if (batched != 0) {
      stretchMask |= batched;
      stretchEnd = end;
    }
    first = end;
  }
  closeStretch();
  return written;
}

uint32_t BuildShadowTerrainRuns(const TerrainDrawEntry* sorted, uint32_t count, TerrainDrawRun* runs,
                                uint32_t capacity) {
  uint32_t written = 0;
  for (uint32_t first = 0; first < count;) {
    uint32_t end = first + 1;
    // The shift drops the ten batch bits, so different batches of one light or view can share a
    // run.
    while (end < count && sorted[end].passMask == sorted[first].passMask &&
           (sorted[end].key >> kShadowLightShift) == (sorted[first].key >> kShadowLightShift)) {
      ++end;
    }
    if (written < capacity) runs[written++] = {first, end - first, sorted[first].passMask, false, false};
    first = end;
  }
  return written;
}

}  // namespace zyn
