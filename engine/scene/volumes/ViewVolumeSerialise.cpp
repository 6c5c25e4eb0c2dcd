#include <cstring>

#include "engine/scene/culling/PackedOcclusionTree.h"
#include "engine/scene/volumes/ViewVolume.h"

namespace zyn {

namespace {

/// The most nodes a packed tree can index: the inner child's index has 13 bits.
constexpr uint32_t kMaxPackedNodes = PackedOcclusionNode::kInnerChildMask + 1;

uint32_t PackedFlags(uint32_t flags) {
  uint32_t packed = 0;
  if ((flags & ViewVolumeNode::kLeaf) != 0) packed |= PackedOcclusionNode::kLeaf;
  if ((flags & ViewVolumeNode::kBlocked) != 0) packed |= PackedOcclusionNode::kBlocked;
  if ((flags & ViewVolumeNode::kOccluder) != 0) packed |= PackedOcclusionNode::kOccluder;
  return packed;
}

/// Writes the subtree at `node` into slot `index`; children take the next two free slots.
void SerialiseNodes(PackedOcclusionNode* out, uint32_t index, const ViewVolumeNode* node, uint32_t* nextFree) {
  for (;;) {
    PackedOcclusionNode& packed = out[index];
    std::memset(static_cast<void*>(&packed), 0, sizeof(packed));
    packed.plane = node->plane;
    packed.flags = PackedFlags(node->flags);
    if (node->IsLeaf()) return;
    const uint32_t inner = *nextFree;
    *nextFree += 2;
    packed.flags |= inner;
    SerialiseNodes(out, inner, node->inner, nextFree);
    index = inner + 1;
    node = node->outer;
  }
}

bool TooLargeToPack(uint32_t nodes) { return nodes > kMaxPackedNodes; }

}  // namespace

uint32_t ViewVolume::SerialisedSize() const {
  const uint32_t nodes = CountViewVolumeNodes(root);
  if (nodes <= 1 || TooLargeToPack(nodes)) return static_cast<uint32_t>(PackedOcclusionTree::BlockBytes(1));
  return static_cast<uint32_t>(PackedOcclusionTree::BlockBytes(nodes));
}

uint32_t ViewVolume::Serialise(PackedOcclusionTree* out) const {
  out->forwardAxis = forward;
  out->userPlane = userPlane;
  out->nearDistance = nearDistance;
  out->farDistance = farDistance;
  out->spare = 0;
  uint32_t headerFlags = 0;
  if ((flags & kDepthRange) != 0) headerFlags |= PackedOcclusionTree::kDepthRange;
  if ((flags & kUserPlane) != 0) headerFlags |= PackedOcclusionTree::kUserPlane;
  auto* nodes = reinterpret_cast<PackedOcclusionNode*>(out + 1);
  uint32_t written = 0;
  if (root != nullptr && TooLargeToPack(CountViewVolumeNodes(root))) {
    // A tree past the index range is handed on as one visible leaf: the jobs then test
    // against the header alone and see more, never less, than the cell shows.
    std::memset(static_cast<void*>(nodes), 0, sizeof(*nodes));
    nodes->flags = PackedOcclusionNode::kLeaf;
    written = 1;
  } else if (root != nullptr) {
    uint32_t nextFree = 1;
    SerialiseNodes(nodes, 0, root, &nextFree);
    written = nextFree;
  }
  out->flags = headerFlags | written;
  return written;
}

}  // namespace zyn
