#pragma once
// A piece of a terrain instance's node tree that the terrain-node job tests on its own: a
// subtree of fewer than 2048 nodes with copies of the ancestors above its root, their light
// masks and the instance's scale, so the job needs nothing else of the tree's upper levels.
//
//   for (const zyn::TerrainNodeBlock& block : instance.blocks) Test(*block.root, block.headerCount);
//
// Built by SceneTerrainInstance::BuildNodeBlocks; a runtime record, never stored.

#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/TerrainNode.h"

namespace zyn {

struct alignas(16) TerrainNodeBlock {
  /// Ancestors one block carries; a deeper block root leaves the instance without blocks.
  static constexpr uint32_t kMaxAncestors = 100;
  /// A subtree of this many nodes or more is cut into the blocks of its children.
  static constexpr uint32_t kSplitNodes = 2048;

  uint16_t headerCount;  ///< ancestors above the block's root
  uint8_t rootIndexOdd;  ///< bit 0 of the root's index: its mask lies 8 bytes into the job's copy
  uint8_t scaled;        ///< the instance's scaled byte
  uint32_t rootIndex;
  uint32_t ancestors[kMaxAncestors];
  uint64_t ancestorMasks[kMaxAncestors];
  TerrainNode ancestorNodes[kMaxAncestors];
  Vector4 scale;
  const TerrainNode* root;
  uint32_t rootIndexEven;  ///< the root's index with bit 0 cleared
};

}  // namespace zyn
