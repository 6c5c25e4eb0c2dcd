#pragma once
// The load-time check of a mesh chunk's area tree (AreaTreeLayout.h), run on words already
// in native byte order and before anything walks the tree: a tree that passes has its header
// and node stream inside the chunk, every node inside the stream, each far child after its
// near subtree (so every node is reached once), every leaf on an area start, and no leaf
// deeper than the walks' 256-entry stack holds.
//
//   const bfx::AreaTreeFault fault = bfx::CheckAreaTree(treeStart, chunkEnd - treeStart, starts, areaCount);
//   if (fault != bfx::AreaTreeFault::kNone) skip the chunk, logging bfx::AreaTreeFaultText(fault);

#include <cstdint>

namespace bfx {

enum class AreaTreeFault {
  kNone,
  kHeaderPastEnd,
  kStreamPastEnd,
  kNoRoot,
  kNodePastStream,
  kBadAxis,
  kFarChildMisplaced,
  kLeafNotAnArea,
  kTooDeep,
};

/// Checks the tree at `tree`, which has `bytesToChunkEnd` bytes of its chunk from its start.
/// `areaStarts` lists the offsets of the chunk's areas from the chunk header, ascending.
AreaTreeFault CheckAreaTree(const void* tree, uint32_t bytesToChunkEnd, const uint32_t* areaStarts,
                            int32_t areaCount);
/// What the fault is, as a phrase for a log line.
const char* AreaTreeFaultText(AreaTreeFault fault);

}  // namespace bfx
