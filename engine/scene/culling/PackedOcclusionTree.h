#pragma once
// A view volume's plane tree flattened into one block without pointers, which culling jobs
// read on any thread: can any part of a shape be seen through it, and is a box wholly,
// partly or not at all visible.
//
//   const auto& tree = *reinterpret_cast<const zyn::PackedOcclusionTree*>(block);
//   if (zyn::PackedOcclusionTree::TestVolume(tree, entity.worldBounds)) ...
//   const zyn::OcclusionClass group = zyn::PackedOcclusionTree::ClassifyBox(tree, bounds);
//   if (group.visibility == zyn::kOcclusionWhollyVisible) ...   // members need no own test
//
// Node 0 is the root; a node's inner child is at the index its flags name and its outer
// child at the next index. A tree of no nodes rejects every shape. The block is
// 48 + 32 x max(node count, 1) bytes; blocks of a list follow each other without gaps.

#include <cstddef>
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/scene/culling/OrientedBox.h"
#include "engine/scene/culling/Plane.h"

namespace zyn {

struct BasicCullingVolume;

/// A set of points: the count, then the points.
struct alignas(16) PointSet {
  uint32_t count;
  uint32_t spare[3];
  const Vector4* Points() const { return reinterpret_cast<const Vector4*>(this + 1); }
};

struct PackedOcclusionNode {
  static constexpr uint32_t kInnerChildMask = 0x1FFFu;
  static constexpr uint32_t kLeaf = 1u << 13;
  static constexpr uint32_t kBlocked = 1u << 14;
  static constexpr uint32_t kOccluder = 1u << 15;
  Plane plane;
  uint32_t flags;
  uint32_t spare[3];
};

inline constexpr int kOcclusionNotVisible = 0;
inline constexpr int kOcclusionPartlyVisible = 1;
inline constexpr int kOcclusionWhollyVisible = 2;

/// A classification and the node at which it was decided (null when the tree or its header
/// test rejected the box).
struct OcclusionClass {
  int visibility;
  const PackedOcclusionNode* node;
};

struct alignas(16) PackedOcclusionTree {
  static constexpr uint32_t kNodeCountMask = 0xFFFFFFu;
  static constexpr uint32_t kDepthRange = 1u << 24;  ///< near and far are in force
  static constexpr uint32_t kUserPlane = 1u << 25;   ///< the user plane is in force

  Vector4 forwardAxis;
  Plane userPlane;
  float nearDistance;
  float farDistance;
  uint32_t flags;
  uint32_t spare;

  uint32_t NodeCount() const { return flags & kNodeCountMask; }
  const PackedOcclusionNode* Nodes() const { return reinterpret_cast<const PackedOcclusionNode*>(this + 1); }
  /// Bytes of a block of that many nodes.
  static size_t BlockBytes(uint32_t nodeCount);

  /// By the volume's kind: sphere, cone and oriented box are walked; an unbounded volume
  /// passes when the root is not a plain blocked leaf; every other kind fails.
  static bool TestVolume(const PackedOcclusionTree& tree, const BasicCullingVolume& volume);
  static bool TestSphere(const PackedOcclusionTree& tree, const BasicCullingVolume& sphere);
  static bool TestOrientedBox(const PackedOcclusionTree& tree, const OrientedBox& box);
  static bool TestCone(const PackedOcclusionTree& tree, const BasicCullingVolume& cone);
  static bool TestPointSet(const PackedOcclusionTree& tree, const PointSet& points);
  static OcclusionClass ClassifyBox(const PackedOcclusionTree& tree, const CentreExtentBox& box);
  static OcclusionClass ClassifyOrientedBox(const PackedOcclusionTree& tree, const OrientedBox& box);
  /// Moves the depth range, the user plane and every node plane of the block by delta.
  void Shift(const Vector4& delta);
};

// The serialised layout the jobs read.
static_assert(sizeof(PackedOcclusionNode) == 32);
static_assert(sizeof(PackedOcclusionTree) == 48 && offsetof(PackedOcclusionTree, flags) == 40);

}  // namespace zyn
