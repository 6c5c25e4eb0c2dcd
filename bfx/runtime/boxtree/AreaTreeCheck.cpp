#include "bfx/runtime/boxtree/AreaTreeCheck.h"

#include <algorithm>
#include <cstring>

#include "bfx/runtime/boxtree/AreaTreeLayout.h"

namespace bfx {

AreaTreeFault CheckAreaTree(const void* tree, uint32_t bytesToChunkEnd, const uint32_t* areaStarts,
                            int32_t areaCount) {
  if (bytesToChunkEnd < sizeof(AreaTreeHeader)) return AreaTreeFault::kHeaderPastEnd;
  AreaTreeHeader header;
  std::memcpy(&header, tree, sizeof header);
  const uint32_t size = header.nodeBytes;
  if (size > bytesToChunkEnd - sizeof(AreaTreeHeader)) return AreaTreeFault::kStreamPastEnd;
  if (size < sizeof(AreaTreeLeaf)) return AreaTreeFault::kNoRoot;

  // A preorder walk of the stream: each split node leaves its far child pending while its
  // near subtree, which follows it, is read. The pending list is never longer than the depth.
  struct Pending {
    uint64_t offset;  // of the far child in the stream
    uint32_t depth;
  };
  Pending pending[kAreaTreeStackEntries];
  int32_t pendingCount = 0;
  const uint8_t* stream = AreaTreeRoot(tree);
  uint64_t at = 0;
  uint32_t depth = 0;
  for (;;) {
    if (at + sizeof(AreaTreeLeaf) > size) return AreaTreeFault::kNodePastStream;
    const uint32_t word = ReadAreaTreeWord(stream + at);
    if (IsAreaTreeLeaf(word)) {
      if (!std::binary_search(areaStarts, areaStarts + areaCount, AreaTreeLeafOffset(word))) {
        return AreaTreeFault::kLeafNotAnArea;
      }
      const uint64_t subtreeEnd = at + sizeof(AreaTreeLeaf);
      if (pendingCount == 0) return AreaTreeFault::kNone;
      const Pending far = pending[--pendingCount];
      // Both ends of the near subtree close here: the far child may not lie inside it.
      if (far.offset < subtreeEnd) return AreaTreeFault::kFarChildMisplaced;
      at = far.offset;
      depth = far.depth;
      continue;
    }
    if (at + sizeof(AreaTreeSplitNode) > size) return AreaTreeFault::kNodePastStream;
    if (AreaTreeSplitAxis(word) >= kAreaTreeAxisCount) return AreaTreeFault::kBadAxis;
    if (depth + 1 > kAreaTreeMaxDepth) return AreaTreeFault::kTooDeep;
    const uint64_t far = at + AreaTreeFarOffset(word);
    if (far + sizeof(AreaTreeLeaf) > size) return AreaTreeFault::kFarChildMisplaced;
    pending[pendingCount++] = {far, depth + 1};
    at += sizeof(AreaTreeSplitNode);
    ++depth;
  }
}

const char* AreaTreeFaultText(AreaTreeFault fault) {
  switch (fault) {
    case AreaTreeFault::kNone: return "sound";
    case AreaTreeFault::kHeaderPastEnd: return "the area tree's header runs past the chunk";
    case AreaTreeFault::kStreamPastEnd: return "the area tree's nodes run past the chunk";
    case AreaTreeFault::kNoRoot: return "the area tree holds no node";
    case AreaTreeFault::kNodePastStream: return "an area tree node runs past the tree";
    case AreaTreeFault::kBadAxis: return "an area tree split names no axis";
    case AreaTreeFault::kFarChildMisplaced: return "an area tree split's far child lies in its near subtree or past the tree";
    case AreaTreeFault::kLeafNotAnArea: return "an area tree leaf names no area";
    case AreaTreeFault::kTooDeep: return "the area tree is deeper than its walks can hold";
  }
  return "unknown";
}

}  // namespace bfx
