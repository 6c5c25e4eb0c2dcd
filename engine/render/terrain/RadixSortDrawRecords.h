#pragma once
// The terrain list builders' draw records and their order: a stable least-significant-digit
// radix sort over the low 20 bits of each record's key (four 5-bit passes for up to 240
// records, two 10-bit passes above), after which runs of equal low keys become terrain
// drawables. Both back ends sort their work lists with it.
//
//   records[n++] = {batch, lightSet, passMask, key};   // room for n + 1 records
//   zyn::RadixSortDrawRecords(records, n, scratch);    // records[n] becomes the sentinel
//
// The scratch array is the caller's, so each list owner keeps the memory it sized (the
// Direct3D 9 lists a static array of their capacity, the Direct3D 11 builder one that grows
// with its requests) and no sort shares hidden state with another thread's.

#include <cstdint>

namespace zyn {

/// A terrain block's batch record (the terrain block layout); the sort never reads it.
struct TerrainBatch;

/// One batch bound for one destination (a runtime record in the builders' arrays).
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
/// Up to this many records sort with 5-bit digits; more with 10-bit ones.
inline constexpr uint32_t kTerrainSmallSortLimit = 240;

/// Sorts `count` records in place, stably by the low 20 bits of their keys (key bits 20-31
/// take no part), moving them through `scratch` (room for `count` records); fewer than two
/// records are left as they are. Then writes the sentinel (key kTerrainSentinelKey) at
/// records[count], which must have room for it.
void RadixSortDrawRecords(TerrainDrawEntry* records, uint32_t count, TerrainDrawEntry* scratch);

}  // namespace zyn
