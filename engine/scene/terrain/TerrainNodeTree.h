#pragma once
// The node tree of a placed terrain as its render terrain holds it, checked once when it is
// placed: the subtree sizes and child counts come from loaded data, and every walk of the
// scene trusts them afterwards.
//
//   const uint32_t nodes = zyn::CheckTerrainNodeTree(array, count);   // 0: no usable tree
//
// A tree is well formed when the root's subtree fits the array, every node's subtree is at
// least the node itself and ends within its parent's, each node's children, one after the
// other, fill exactly the rest of its subtree, and every node's box is one the volume tests
// can take.

#include <cstdint>

#include "engine/scene/culling/TerrainNode.h"

namespace zyn {

/// The nodes of the tree (the root's subtree size) when it is well formed and 16-byte
/// aligned, else 0.
uint32_t CheckTerrainNodeTree(const TerrainNode* nodes, uint32_t count);
/// Whether the box's centre and axes are finite and bounded and no axis is (nearly) zero:
/// the volume tests normalise the axes and square the coordinates.
bool IsUsableBox(const OrientedBox& box);

}  // namespace zyn
