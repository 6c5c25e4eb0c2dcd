/*
 * Checks a mesh chunk in stages, each relying on the bounds the one before proved: sizes first,
 * then the walk over the area records, then neighbour offsets, then the area tree. The walk
 * collects the area starts, which the last two stages are given. The first fault ends the check.
 */
#include "bfx/planner/mesh/MeshChunkCheck.h"

#include <algorithm>

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/boxtree/AreaTreeCheck.h"
#include "bfx/runtime/boxtree/AreaTreeLayout.h"
#include "bfx/runtime/resources/ByteOrder.h"

namespace bfx {
namespace {

uint32_t WordAt(const uint8_t* chunk, size_t offset) { return LoadWord(chunk + offset, false); }

// Walks the area block, noting each area's start; the first fault found, or kNone.
MeshChunkFault CheckAreaRecords(const uint8_t* chunk, uint32_t blockEnd, Array<uint32_t>* areaStarts) {
  for (uint32_t at = sizeof(MeshChunk); at < blockEnd;) {
    // Compares the space left rather than at plus a size, which could wrap; at is below blockEnd
    // here, so the subtraction cannot.
    if (blockEnd - at < sizeof(Area)) return MeshChunkFault::kAreaPastBlock;
    const uint32_t shape = WordAt(chunk, at + offsetof(Area, shape));
    const uint32_t edges = shape & kAreaEdgeCountMask;
    if (edges < kAreaMinEdges || edges > kAreaMaxEdges) return MeshChunkFault::kBadEdgeCount;
    const uint32_t plane = (WordAt(chunk, at + offsetof(Area, costWord)) >> kAreaPlaneVertexShift) & kAreaPlaneVertexMask;
    if (plane >= edges) return MeshChunkFault::kBadPlaneVertex;
    // A triangle takes 52 + 24 x 3 = 124 bytes, so one at 316 puts the next area at 440.
    const uint32_t bytes = static_cast<uint32_t>(sizeof(Area) + sizeof(AreaEdge) * edges);
    if (blockEnd - at < bytes) return MeshChunkFault::kAreaPastBlock;
    areaStarts->Push(at);
    at += bytes;
  }
  return MeshChunkFault::kNone;
}

// Binary search needs the starts ascending, which the walk gives by pushing them as at grows.
bool IsAreaStart(const Array<uint32_t>& starts, uint32_t offset) {
  return std::binary_search(starts.begin(), starts.end(), offset);
}

// Runs after the whole walk because a neighbour may lie later in the block than the area that
// names it.
MeshChunkFault CheckNeighbours(const uint8_t* chunk, const Array<uint32_t>& starts) {
  for (uint32_t start : starts) {
    const uint32_t edges = WordAt(chunk, start + offsetof(Area, shape)) & kAreaEdgeCountMask;
    for (uint32_t i = 0; i < edges; ++i) {
      const uint32_t neighbour = WordAt(chunk, start + sizeof(Area) + sizeof(AreaEdge) * i);
      // 0 means no neighbour and cannot be mistaken for an area, as the first one starts at 316.
      if (neighbour != 0 && !IsAreaStart(starts, neighbour)) return MeshChunkFault::kBadNeighbour;
    }
  }
  return MeshChunkFault::kNone;
}

}  // namespace

MeshChunkFault CheckMeshChunk(const uint8_t* chunk, size_t bytesLeft, Array<uint32_t>* areaStarts) {
  // A failed check can leave the starts found so far in the list.
  areaStarts->Clear();
  if (reinterpret_cast<uintptr_t>(chunk) % sizeof(uint32_t) != 0) return MeshChunkFault::kMisaligned;
  if (bytesLeft < sizeof(MeshChunk)) return MeshChunkFault::kHeaderPastEnd;
  const uint32_t chunkBytes = WordAt(chunk, offsetof(MeshChunk, chunkBytes));
  if (chunkBytes < sizeof(MeshChunk) || chunkBytes > bytesLeft || chunkBytes % sizeof(uint32_t) != 0) {
    return MeshChunkFault::kBadChunkSize;
  }
  const uint32_t areaBytes = WordAt(chunk, offsetof(MeshChunk, areaBytes));
  const size_t afterHeader = chunkBytes - sizeof(MeshChunk);
  // The first test keeps the subtraction in the second from wrapping; together they leave room for
  // the tree header after the areas.
  if (afterHeader < sizeof(AreaTreeHeader) || areaBytes > afterHeader - sizeof(AreaTreeHeader)) {
    return MeshChunkFault::kAreaBlockPastChunk;
  }
  const uint32_t blockEnd = static_cast<uint32_t>(sizeof(MeshChunk)) + areaBytes;
  const MeshChunkFault areas = CheckAreaRecords(chunk, blockEnd, areaStarts);
  if (areas != MeshChunkFault::kNone) return areas;
  const MeshChunkFault neighbours = CheckNeighbours(chunk, *areaStarts);
  if (neighbours != MeshChunkFault::kNone) return neighbours;
  // Records are whole words and the walk ended exactly at blockEnd, so the tree starts on a word
  // boundary.
  if (CheckAreaTree(chunk + blockEnd, chunkBytes - blockEnd, areaStarts->begin(), areaStarts->Count()) !=
      AreaTreeFault::kNone) {
    return MeshChunkFault::kBadAreaTree;
  }
  return MeshChunkFault::kNone;
}

const char* MeshChunkFaultText(MeshChunkFault fault) {
  switch (fault) {
    case MeshChunkFault::kNone: return "sound";
    case MeshChunkFault::kMisaligned: return "the chunk is not on a 4-byte boundary";
    case MeshChunkFault::kHeaderPastEnd: return "the chunk header reaches past the resource";
    case MeshChunkFault::kBadChunkSize: return "the chunk size does not fit the resource";
    case MeshChunkFault::kAreaBlockPastChunk: return "the area block and the area tree do not fit the chunk";
    case MeshChunkFault::kAreaPastBlock: return "an area reaches past the area block";
    case MeshChunkFault::kBadEdgeCount: return "an area's edge count is outside 3 to 127";
    case MeshChunkFault::kBadPlaneVertex: return "an area's plane vertex is not one of its vertices";
    case MeshChunkFault::kBadNeighbour: return "a neighbour offset names no area of the chunk";
    case MeshChunkFault::kBadAreaTree: return "the area tree is broken";
  }
  return "unknown";
}

}  // namespace bfx
