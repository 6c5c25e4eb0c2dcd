#include "bfx/planner/mesh/MeshByteOrder.h"

#include "bfx/planner/mesh/MeshLayout.h"
#include "bfx/runtime/boxtree/AreaTreeLayout.h"
#include "bfx/runtime/resources/ByteOrder.h"

namespace bfx {
namespace {

constexpr size_t kWord = sizeof(uint32_t);
// Chunk header words converted: 0-60 (the rest is not read).
constexpr size_t kChunkHeaderWords = offsetof(MeshChunk, unread) / kWord;
// Area words converted before the edge count is known: centre, radius, and the words at 32, 36, 40.
constexpr size_t kAreaFirstWord = offsetof(Area, centre);
constexpr size_t kAreaFirstWords = (offsetof(Area, costWord) - offsetof(Area, centre)) / kWord;
constexpr size_t kEdgeWords = sizeof(AreaEdge) / kWord;

// Converts the areas in [at, end); stops at an area that does not fit.
void ConvertAreas(uint8_t* at, const uint8_t* end) {
  while (static_cast<size_t>(end - at) >= sizeof(Area)) {
    SwapWords(at + kAreaFirstWord, kAreaFirstWords);
    const uint32_t edges = LoadWord(at + offsetof(Area, shape), false) & kAreaEdgeCountMask;
    SwapWords(at + offsetof(Area, costWord), 2);
    const size_t edgeBytes = sizeof(AreaEdge) * edges;
    if (static_cast<size_t>(end - at) - sizeof(Area) < edgeBytes) return;
    SwapWords(at + sizeof(Area), edges * kEdgeWords);
    at += sizeof(Area) + edgeBytes;
  }
}

// Converts the area tree at `tree` whose chunk ends at `end`.
void ConvertTree(uint8_t* tree, const uint8_t* end) {
  if (static_cast<size_t>(end - tree) < sizeof(AreaTreeHeader)) return;
  SwapWords(tree, sizeof(AreaTreeHeader) / kWord);
  uint8_t* node = tree + sizeof(AreaTreeHeader);
  const uint32_t streamBytes = LoadWord(tree + offsetof(AreaTreeHeader, nodeBytes), false);
  const uint8_t* streamEnd = streamBytes < static_cast<size_t>(end - node) ? node + streamBytes : end;
  while (static_cast<size_t>(streamEnd - node) >= sizeof(AreaTreeLeaf)) {
    // In the file's order the leaf bit is the top bit of the word's first byte.
    if ((node[0] & 0x80) != 0) {
      SwapWord(node);
      node += sizeof(AreaTreeLeaf);
    } else {
      if (static_cast<size_t>(streamEnd - node) < sizeof(AreaTreeSplitNode)) return;
      SwapWords(node, sizeof(AreaTreeSplitNode) / kWord);
      node += sizeof(AreaTreeSplitNode);
    }
  }
}

}  // namespace

void ConvertMeshByteOrder(uint8_t* resource, size_t length) {
  StoreWord(resource, 0);
  SwapWords(resource + offsetof(MeshResourceHeader, tag), 2);
  const auto chunks = static_cast<int32_t>(LoadWord(resource + offsetof(MeshResourceHeader, chunkCount), false));
  size_t at = sizeof(MeshResourceHeader);
  for (int32_t c = 0; c < chunks; ++c) {
    if (length - at < sizeof(MeshChunk)) return;
    uint8_t* chunk = resource + at;
    SwapWords(chunk, kChunkHeaderWords);
    const uint32_t chunkBytes = LoadWord(chunk + offsetof(MeshChunk, chunkBytes), false);
    const uint32_t areaBytes = LoadWord(chunk + offsetof(MeshChunk, areaBytes), false);
    if (chunkBytes < sizeof(MeshChunk) || chunkBytes > length - at) return;
    const uint8_t* chunkEnd = chunk + chunkBytes;
    uint8_t* areas = chunk + sizeof(MeshChunk);
    if (areaBytes > static_cast<size_t>(chunkEnd - areas)) return;
    ConvertAreas(areas, areas + areaBytes);
    ConvertTree(areas + areaBytes, chunkEnd);
    at += chunkBytes;
  }
}

}  // namespace bfx
