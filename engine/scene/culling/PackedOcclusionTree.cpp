/*
 * Answers visibility questions by walking a flattened plane tree with a shape reduced to its
 * interval on each plane's normal. Small functors compute that interval per kind of shape, so the
 * same templates serve them all. A query turns away an empty tree, checks the header's depth range
 * and user plane, then starts at node 0. TreeWalk stops at the first visible part, while
 * TreeClassify may visit both sides to tell wholly from partly visible. Queries only read the
 * block, but Shift writes to it, so it must not run beside them.
 */
#include "engine/scene/culling/PackedOcclusionTree.h"

#include <algorithm>

#include "engine/scene/culling/AxisProjection.h"
#include "engine/scene/culling/BasicCullingVolume.h"
#include "engine/scene/culling/CullingLanes.h"

namespace zyn {

namespace {

using Node = PackedOcclusionNode;

/// A shape's interval {lo, hi} on a plane normal (the plane's distance is not subtracted).
struct NormalInterval {
  float lo, hi;
};

struct SphereOnNormal {
  const Vector4& sphere;
  NormalInterval operator()(const Vector4& n) const {
    // The radius is added unscaled, so the interval is right only for unit normals: a centre at 4
    // with radius 3 spans 1 to 7.
    const float c = cull::Dot3(n, sphere);
    return {c - sphere.w, c + sphere.w};
  }
};

struct OrientedBoxOnNormal {
  const OrientedBox& box;
  NormalInterval operator()(const Vector4& n) const {
    Vector4 out;
    ProjectOrientedBox(box, &out, n);
    return {out.x, out.y};
  }
};

struct ConeOnNormal {
  const BasicCullingVolume& cone;
  NormalInterval operator()(const Vector4& n) const {
    Vector4 out;
    BasicCullingVolume::ProjectCone(cone, &out, n);
    return {out.x, out.y};
  }
};

struct PointSetOnNormal {
  const PointSet& set;
  NormalInterval operator()(const Vector4& n) const {
    const Vector4* p = set.Points();
    // Point 0 is read before the loop, so the set needs at least one point.
    float lo = cull::Dot3(n, p[0]), hi = lo;
    for (uint32_t i = 1; i < set.count; ++i) {
      const float d = cull::Dot3(n, p[i]);
      lo = std::min(lo, d);
      hi = std::max(hi, d);
    }
    return {lo, hi};
  }
};

struct CentreExtentOnNormal {
  const CentreExtentBox& box;
  NormalInterval operator()(const Vector4& n) const {
    const Vector4 out = ProjectBoxOntoAxis(box.centre, box.halfExtents, n);
    return {out.x, out.y};
  }
};

bool IsLeafNode(const Node& node) { return (node.flags & Node::kLeaf) != 0; }
bool IsBlockedNode(const Node& node) { return (node.flags & Node::kBlocked) != 0; }
bool IsOccluderNode(const Node& node) { return (node.flags & Node::kOccluder) != 0; }
// The low 13 bits hold the index, so an inner child lies at 8191 at most; the outer child's index
// is not stored but taken as the next one.
uint32_t InnerChild(const Node& node) { return node.flags & Node::kInnerChildMask; }

template <typename ShapeInterval>
bool PassesHeader(const PackedOcclusionTree& tree, const ShapeInterval& interval) {
  if ((tree.flags & PackedOcclusionTree::kDepthRange) != 0) {
    const NormalInterval depth = interval(tree.forwardAxis);
    // Near and far are measured along the axis from the origin, not from the eye. Both tests are
    // strict, so with near 1 a shape spanning 0.5 to 1 is rejected, and the negated form makes a
    // NaN fail too.
    if (!(tree.nearDistance < depth.hi && depth.lo < tree.farDistance)) return false;
  }
  if ((tree.flags & PackedOcclusionTree::kUserPlane) != 0) {
    const NormalInterval side = interval(AsVector(tree.userPlane));
    if (!(tree.userPlane.w <= side.hi)) return false;
  }
  return true;
}

/// Whether some leaf the shape reaches below node k lets it through: the inner side first.
/// Only a shape across a plane needs the call stack (for its inner side); one side alone,
/// the most common case for each node on the way, is a step of the loop.
template <typename ShapeInterval>
bool TreeWalk(const PackedOcclusionTree& tree, uint32_t k, const ShapeInterval& interval) {
  const Node* nodes = tree.Nodes();
  for (;;) {
    const Node& node = nodes[k];
    const float d = node.plane.w;
    if (IsLeafNode(node)) {
      // Only an occluder leaf's plane means anything.
      if (!IsBlockedNode(node)) return true;
      if (!IsOccluderNode(node)) return false;
      return d < interval(AsVector(node.plane)).hi;
    }
    const NormalInterval on = interval(AsVector(node.plane));
    const uint32_t inner = InnerChild(node);
    // Touching counts as reaching both sides: with d = 5, an interval of 3 to 5 may go down both
    // children, 3 to 4 only down the inner one.
    const bool reachesInner = on.lo <= d;
    const bool reachesOuter = d <= on.hi;
    if (reachesInner && reachesOuter) {
      if (TreeWalk(tree, inner, interval)) return true;
      k = inner + 1;
    } else if (reachesInner) {
      k = inner;
    } else if (reachesOuter) {
      k = inner + 1;
    } else {
      return false;  // an interval of NaNs reaches neither side
    }
  }
}

template <typename ShapeInterval>
OcclusionClass TreeClassify(const PackedOcclusionTree& tree, uint32_t k, const ShapeInterval& interval) {
  const Node& node = tree.Nodes()[k];
  if (IsLeafNode(node)) {
    if (!IsBlockedNode(node)) return {kOcclusionWhollyVisible, &node};
    if (!IsOccluderNode(node)) return {kOcclusionNotVisible, &node};
    const NormalInterval on = interval(AsVector(node.plane));
    const float d = node.plane.w;
    // With d = 5, a shape on 6 to 8 is wholly visible, one on 5 to 8 or 4 to 6 partly, and one on
    // 3 to 5 not at all.
    if (on.lo > d) return {kOcclusionWhollyVisible, &node};
    return {d < on.hi ? kOcclusionPartlyVisible : kOcclusionNotVisible, &node};
  }
  const NormalInterval on = interval(AsVector(node.plane));
  const float d = node.plane.w;
  const uint32_t inner = InnerChild(node);
  // Unlike in TreeWalk, a shape that merely touches the plane goes down one side, so contact alone
  // cannot make the answer partial. An interval of NaNs fails both tests and goes on to the
  // two-sided case.
  if (on.hi <= d) return TreeClassify(tree, inner, interval);
  if (d <= on.lo) return TreeClassify(tree, inner + 1, interval);
  const OcclusionClass first = TreeClassify(tree, inner, interval);
  if (first.visibility == kOcclusionPartlyVisible) return {kOcclusionPartlyVisible, &node};
  const OcclusionClass second = TreeClassify(tree, inner + 1, interval);
  // Differing answers mean the plane separates parts of different visibility, so this node is
  // reported as the deciding one; equal answers keep the node found on the inner side.
  if (first.visibility != second.visibility) return {kOcclusionPartlyVisible, &node};
  return first;
}

template <typename ShapeInterval>
bool TreeTest(const PackedOcclusionTree& tree, const ShapeInterval& interval) {
  // The walk reads node 0 unchecked, so the empty tree has to be turned away first.
  return tree.NodeCount() != 0 && PassesHeader(tree, interval) && TreeWalk(tree, 0, interval);
}

template <typename ShapeInterval>
OcclusionClass ClassifyShape(const PackedOcclusionTree& tree, const ShapeInterval& interval) {
  if (tree.NodeCount() == 0 || !PassesHeader(tree, interval)) return {kOcclusionNotVisible, nullptr};
  return TreeClassify(tree, 0, interval);
}

}  // namespace

void PackedOcclusionTree::Shift(const Vector4& delta) {
  // Moving a plane by delta raises its distance by normal . delta and leaves the normal alone:
  // normal (0, 1, 0) with w = 5 moved by (3, 2, 0) gets w = 7.
  auto rise = [&delta](const Plane& plane) { return plane.nx * delta.x + (plane.ny * delta.y + plane.nz * delta.z); };
  if ((flags & kDepthRange) != 0) {
    const float along = forwardAxis.x * delta.x + (forwardAxis.y * delta.y + forwardAxis.z * delta.z);
    nearDistance += along;
    farDistance += along;
  }
  if ((flags & kUserPlane) != 0) userPlane.w += rise(userPlane);
  // The nodes follow the header in memory, so a copy of the struct alone does not carry them; the
  // block has to be copied whole.
  auto* nodes = reinterpret_cast<PackedOcclusionNode*>(this + 1);
  for (uint32_t i = 0; i < NodeCount(); ++i) nodes[i].plane.w += rise(nodes[i].plane);
}

size_t PackedOcclusionTree::BlockBytes(uint32_t nodeCount) {
  return sizeof(PackedOcclusionTree) + sizeof(PackedOcclusionNode) * std::max(nodeCount, 1u);
}

bool PackedOcclusionTree::TestVolume(const PackedOcclusionTree& tree, const BasicCullingVolume& volume) {
  switch (volume.kind) {
    case kVolumeSphere:
      return TestSphere(tree, volume);
    case kVolumeCone:
      return TestCone(tree, volume);
    case kVolumeOrientedBox:
      return TestOrientedBox(tree, volume.box);
    case kVolumeUnbounded: {
      // An unbounded volume has no interval, so the depth range and user plane are not consulted;
      // an occluder leaf at the root still lets it through.
      if (tree.NodeCount() == 0) return false;
      const Node& root = tree.Nodes()[0];
      return !(IsLeafNode(root) && IsBlockedNode(root) && !IsOccluderNode(root));
    }
    default:
      return false;
  }
}

bool PackedOcclusionTree::TestSphere(const PackedOcclusionTree& tree, const BasicCullingVolume& sphere) {
  return TreeTest(tree, SphereOnNormal{sphere.sphere});
}

bool PackedOcclusionTree::TestOrientedBox(const PackedOcclusionTree& tree, const OrientedBox& box) {
  return TreeTest(tree, OrientedBoxOnNormal{box});
}

bool PackedOcclusionTree::TestCone(const PackedOcclusionTree& tree, const BasicCullingVolume& cone) {
  return TreeTest(tree, ConeOnNormal{cone});
}

bool PackedOcclusionTree::TestPointSet(const PackedOcclusionTree& tree, const PointSet& points) {
  return TreeTest(tree, PointSetOnNormal{points});
}

OcclusionClass PackedOcclusionTree::ClassifyBox(const PackedOcclusionTree& tree, const CentreExtentBox& box) {
  return ClassifyShape(tree, CentreExtentOnNormal{box});
}

OcclusionClass PackedOcclusionTree::ClassifyOrientedBox(const PackedOcclusionTree& tree, const OrientedBox& box) {
  return ClassifyShape(tree, OrientedBoxOnNormal{box});
}

}  // namespace zyn
