#pragma once
// The keys of the entries a queued lit terrain draw makes on the building side, one per
// batch and destination, and the runs that the sorted entries (RadixSortDrawRecords) make:
// runs of equal low keys become terrain drawables.
//
//   entries[n++] = {batch, lightSet, passMask, zyn::MainTerrainKey(group.batch, node, setId, mirrored)};
//   zyn::RadixSortDrawRecords(entries, n, scratch);       // entries[n] becomes the sentinel
//   n = zyn::BuildMainTerrainRuns(entries, n, sortPositions, runs, capacity);

#include <cstdint>

#include "engine/render/terrain/RadixSortDrawRecords.h"

namespace zyn {
/// The key bit of mirrored drawables (it also splits batched runs).
inline constexpr uint32_t kTerrainMirroredKey = 0x80000;
/// Passes 0, 6, 7 and 15: drawn batched across the runs of one sort position.
inline constexpr uint32_t kTerrainBatchedPasses = 0x80C1;

/// The main array's key: (batch | node << 11) << 9 | light-set id, with the mirrored bit.
uint32_t MainTerrainKey(uint32_t batch, uint32_t node, uint32_t lightSetId, bool mirrored);
/// The fade array's key: layer << 20 | node, with the mirrored bit.
uint32_t FadeTerrainKey(uint32_t layer, uint32_t node, bool mirrored);
/// A light's shadow key: batch in bits 0-9, the light in 10-15, cascades in 16-19 and the
/// sort position from bit 20.
uint32_t ShadowLightTerrainKey(uint32_t batch, uint32_t lightIndex, uint32_t cascades, uint32_t sortPosition);
/// A shadow view's key: batch | view << 10.
uint32_t ShadowViewTerrainKey(uint32_t batch, uint32_t viewIndex);

/// A run of sorted entries that one drawable covers.
struct TerrainDrawRun {
  uint32_t first;  ///< index of the run's first entry
  uint32_t count;
  uint32_t passMask;  ///< the entries' masks together
  bool immediate;     ///< the key's bit 19
  bool batched;       ///< a run over several runs' batches, for the batched passes only
};

/// Groups sorted main entries into runs of equal low keys, each with its mask less the
/// batched passes (runs left with no pass are not listed), and after each stretch of
/// consecutive runs that share a sort position (sortPositions[batch->group]) and bit 19
/// one more run over all of their entries with their batched passes. Writes at most
/// `capacity` runs and answers the count written.
uint32_t BuildMainTerrainRuns(const TerrainDrawEntry* sorted, uint32_t count, const uint16_t* sortPositions,
                              TerrainDrawRun* runs, uint32_t capacity);
/// Groups sorted shadow entries: neighbours with equal keys and equal pass masks share a run.
uint32_t BuildShadowTerrainRuns(const TerrainDrawEntry* sorted, uint32_t count, TerrainDrawRun* runs,
                                uint32_t capacity);

}  // namespace zyn
