#pragma once
// The entries a queued lit terrain draw makes on the building side, one per batch and
// destination, and their order: a stable least-significant-digit radix sort over the low
// 20 bits of the key (four 5-bit passes for up to 240 entries, two 10-bit passes above),
// then runs of equal low keys become terrain drawables.
//
//   entries[n++] = {batch, lightSet, passMask, zyn::MainTerrainKey(group.batch, node, setId, mirrored)};
//   zyn::SortTerrainDrawEntries(entries, n, scratch);      // entries[n] becomes the sentinel
//   n = zyn::BuildMainTerrainRuns(entries, n, sortPositions, runs, capacity);

#include <cstdint>

namespace zyn {

struct TerrainBatch;

/// One batch bound for one destination (a runtime record in the process-wide arrays).
struct TerrainDrawEntry {
  const TerrainBatch* batch;
  const void* light;  ///< light set, light or shadow view
  uint32_t passMask;
  uint32_t key;
};

/// The low bits the sort and the runs look at, and the sentinel key that ends a sorted array.
inline constexpr uint32_t kTerrainSortBits = 20;
inline constexpr uint32_t kTerrainSortMask = (1u << kTerrainSortBits) - 1;
inline constexpr uint32_t kTerrainSentinelKey = 0xFFFFFFFFu;
/// Up to this many entries sort with 5-bit digits; more with 10-bit ones.
inline constexpr uint32_t kTerrainSmallSortLimit = 240;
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

/// Sorts `count` entries stably by the low 20 bits of their keys, using `scratch` (room for
/// `count` entries), and writes the sentinel (key kTerrainSentinelKey) at entries[count].
void SortTerrainDrawEntries(TerrainDrawEntry* entries, uint32_t count, TerrainDrawEntry* scratch);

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
