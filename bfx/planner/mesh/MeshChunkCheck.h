#pragma once
// The load-time check of one planner mesh chunk, on words in the machine's order, before
// the planner fixes anything up in place: the chunk and its area block lie inside the bytes
// left of the resource, the areas follow one another exactly to the block's end, each with
// 3 to 127 edges and a plane vertex below its edge count, every neighbour offset names an
// area start of the same block, and the area tree passes its own check. A chunk that fails
// is skipped; nothing reads it further.
//
//   bfx::Array<uint32_t> starts(bfx::kCategoryPlanner);
//   const bfx::MeshChunkFault fault = bfx::CheckMeshChunk(chunk, bytesLeft, &starts);
//   if (fault != bfx::MeshChunkFault::kNone) log bfx::MeshChunkFaultText(fault), skip;

#include <cstddef>
#include <cstdint>

#include "bfx/runtime/containers/Array.h"

namespace bfx {

enum class MeshChunkFault {
  kNone,
  kMisaligned,         // the chunk does not start on a 4-byte boundary
  kHeaderPastEnd,      // fewer bytes left than a chunk header
  kBadChunkSize,       // smaller than its header, past the resource's end, or not whole words
  kAreaBlockPastChunk, // the area block and the tree header do not fit in the chunk
  kAreaPastBlock,      // an area's header or edges reach past the area block
  kBadEdgeCount,       // outside 3..127
  kBadPlaneVertex,     // not below the area's edge count
  kBadNeighbour,       // a neighbour offset that is no area start of this chunk
  kBadAreaTree,        // the area tree fails its check
};

/// Checks the chunk at `chunk`, which has `bytesLeft` bytes of the resource from its start;
/// fills `areaStarts` with the areas' offsets from the chunk header, ascending.
MeshChunkFault CheckMeshChunk(const uint8_t* chunk, size_t bytesLeft, Array<uint32_t>* areaStarts);
/// What the fault is, as a phrase for a log line.
const char* MeshChunkFaultText(MeshChunkFault fault);

}  // namespace bfx
