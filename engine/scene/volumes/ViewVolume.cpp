/*
 * Manages the memory behind a volume's plane tree and makes deep copies of that tree. AllocNode
 * hands out nodes in order through two cursors over the blocks, and ReleaseNodes gives them back
 * as whole blocks only. Init has to run before the first allocation, because it sets the allocator
 * and empties the block list; the copying functions set up that state themselves and then rebuild
 * the tree node by node.
 */
#include "engine/scene/volumes/ViewVolume.h"

#include <cstring>
#include <new>

namespace zyn {

namespace {

constexpr uint8_t kCopiedFlags = 0x3F;
constexpr uint8_t kInitKeptFlags = ViewVolume::kPerspective | ViewVolume::kKept;
constexpr Plane kFreshUserPlane{0.0f, 0.0f, -1.0f, 0.0f};

ViewVolumeNode** BlockList(CullingArray& blocks) { return blocks.Elements<ViewVolumeNode*>(); }

}  // namespace

void ViewVolume::Init(CullingAllocator* volumeAllocator) {
  allocator = volumeAllocator;
  nodeBlocks = CullingArray{};
  blockCursor = 0;
  nodeCursor = 0;
  root = nullptr;
  flags = static_cast<uint8_t>((flags & kInitKeptFlags) | kPerspective);
  eye = {0.0f, 0.0f, 0.0f, 0.0f};
  viewPoint = {0.0f, 0.0f, 0.0f, 0.0f};
  userPlane = kFreshUserPlane;
  useCount = 0;
}

void ViewVolume::AddNodeBlock(uint32_t nodes) {
  // An empty list counts as full too (0 == 0), so the capacity runs 1, 2, 4, 8.
  if (nodeBlocks.count == nodeBlocks.capacity) {
    CullingArray grown;
    allocator->Alloc(&grown, sizeof(ViewVolumeNode*), nodeBlocks.capacity == 0 ? 1 : nodeBlocks.capacity * 2,
                     kCullingTagMisc);
    if (nodeBlocks.count != 0) std::memcpy(grown.data, nodeBlocks.data, nodeBlocks.count * sizeof(ViewVolumeNode*));
    if (nodeBlocks.data != nullptr) {
      allocator->Free({nodeBlocks.data, nodeBlocks.capacity}, sizeof(ViewVolumeNode*), kCullingTagMisc);
    }
    grown.count = nodeBlocks.count;
    nodeBlocks = grown;
  }
  CullingArray block;
  allocator->Alloc(&block, sizeof(ViewVolumeNode), nodes, kCullingTagMisc);
  BlockList(nodeBlocks)[nodeBlocks.count++] = block.Elements<ViewVolumeNode>();
}

ViewVolumeNode* ViewVolume::AllocNode() {
  // The 16th node moves the cursors to block 1, node 0, so the 17th call finds no such block and
  // adds one. After the cursors are rewound to 0, the blocks already held are handed out again
  // without allocating.
  if (nodeCursor == 0 && static_cast<uint32_t>(blockCursor) == nodeBlocks.count) AddNodeBlock(kNodesPerBlock);
  ViewVolumeNode* node = &BlockList(nodeBlocks)[blockCursor][nodeCursor];
  if (++nodeCursor == static_cast<int32_t>(kNodesPerBlock)) {
    nodeCursor = 0;
    ++blockCursor;
  }
  // A reused block still holds nodes of an earlier tree. A zeroed node reads as interior with null
  // children until the caller sets kLeaf or links it.
  std::memset(static_cast<void*>(node), 0, sizeof(*node));
  return node;
}

void ViewVolume::ReleaseNodes() {
  for (uint32_t i = 0; i < nodeBlocks.count; ++i) {
    allocator->Free({BlockList(nodeBlocks)[i], kNodesPerBlock}, sizeof(ViewVolumeNode), kCullingTagMisc);
  }
  if (nodeBlocks.data != nullptr) {
    allocator->Free({nodeBlocks.data, nodeBlocks.capacity}, sizeof(ViewVolumeNode*), kCullingTagMisc);
  }
  nodeBlocks = CullingArray{};
  flags = static_cast<uint8_t>(flags & ~kScreenBoundsValid);
  blockCursor = 0;
  nodeCursor = 0;
  root = nullptr;
}

void ViewVolume::CopyFrom(const ViewVolume& source) { CopyFrom(source, source.allocator); }

void ViewVolume::CopyFrom(const ViewVolume& source, CullingAllocator* nodes) {
  allocator = nodes;
  // The old block list is forgotten, not freed, so a volume that still holds nodes needs
  // ReleaseNodes first.
  nodeBlocks = CullingArray{};
  blockCursor = 0;
  nodeCursor = 0;
  root = nullptr;
  // Bits 0 to 5 come from the source, kMergeTarget is cleared and this volume's own kKept stays.
  flags = static_cast<uint8_t>((flags & ~(kCopiedFlags | kMergeTarget)) | (source.flags & kCopiedFlags));
  nearDistance = source.nearDistance;
  farDistance = source.farDistance;
  screenMinX = source.screenMinX;
  screenMaxX = source.screenMaxX;
  screenMinY = source.screenMinY;
  screenMaxY = source.screenMaxY;
  eye = source.eye;
  forward = source.forward;
  right = source.right;
  up = source.up;
  viewPoint = source.viewPoint;
  userPlane = source.userPlane;
  useCount = 0;
  if (source.root != nullptr) {
    root = AllocNode();
    CopySubtree(root, source.root);
  }
}

void ViewVolume::CopySubtree(ViewVolumeNode* destination, const ViewVolumeNode* source) {
  for (;;) {
    *destination = *source;
    if (source->IsLeaf()) return;
    // The node copy brought the source's child pointers along; both are replaced here, or the two
    // trees would share interior nodes.
    destination->inner = AllocNode();
    CopySubtree(destination->inner, source->inner);
    destination->outer = AllocNode();
    destination = destination->outer;
    source = source->outer;
  }
}

ViewVolume* ViewVolume::CloneInto(CullingAllocator* from, CullingAllocator* keep) const {
  CullingArray room;
  from->Alloc(&room, sizeof(ViewVolume), 1, kCullingTagMisc);
  // Value initialisation matters: CopyFrom reads the old flags, and it does not carry over
  // userWord and userIndex, which stay 0.
  auto* copy = new (room.data) ViewVolume{};
  // The copy's nodes come from `from`; this volume keeps its own allocator.
  ViewVolume source = *this;
  source.allocator = from;
  copy->CopyFrom(source);
  copy->allocator = keep;
  return copy;
}

}  // namespace zyn
