/*
 * Builds the volume seen through a set of portals by clipping each portal polygon against the
 * source volume's tree. BuildFromPortals passes each portal to InsertPortal, which walks the tree
 * made by the earlier portals; at each unfilled leaf ClipPortalToSource walks the source tree and
 * writes the surviving pieces as cones of edge planes. A surviving piece also goes to
 * AddPortalCone on the previous volume, if there is one, so that volume grows into a union.
 * Simplify runs last, since it clears the filled marks that keep overlapping portals from being
 * added twice.
 */
#include <cmath>

#include "engine/scene/cells/ScenePortal.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "engine/scene/volumes/ViewVolumeGeometry.h"

namespace zyn {

namespace {

// kScreenBoundsValid is left out on purpose: the first vertex that reaches ExtendScreenBounds then
// starts a new rectangle instead of widening an old one.
constexpr uint8_t kBuildCopiedFlags = ViewVolume::kPerspective | ViewVolume::kDepthRange | ViewVolume::kUserPlane |
                                      ViewVolume::kKeepScreenBounds | ViewVolume::kViewParameters;
constexpr uint8_t kBuildKeptFlags = ViewVolume::kMergeTarget | ViewVolume::kKept;
constexpr uint32_t kBlockedLeaf = ViewVolumeNode::kLeaf | ViewVolumeNode::kBlocked;

PortalBox BoxOf(const ScenePortal& portal) { return {portal.boxCentre, portal.boxHalfExtent}; }

Vector3 Sub3(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, 0.0f}; }
float Dot3v(const Vector4& a, const Vector3& b) { return a.x * b.x + (a.y * b.y + a.z * b.z); }

}  // namespace

bool OccluderLeafPasses(const ViewVolumeNode& leaf, const PortalBox& box) {
  // A box that only touches the plane does not pass: with w = 10, a maximum of 10 fails and 10.5
  // passes.
  return BoxAlongPlane(leaf.plane, box).max > leaf.plane.w;
}

// The order of a and b decides which side is inner. With the eye at 0, looking along (0, 0, -1), a
// = (-1, -1, -1) and b = (1, -1, -1) give the normal (0, -0.71, 0.71) and w = 0; the view
// direction lies at -0.71, so it is inner. Swapping a and b would turn the visible side into the
// outer one.
Plane ViewVolume::EdgePlane(const Vector4& a, const Vector4& b) const {
  Vector3 normal;
  if ((flags & kPerspective) != 0) {
    normal = Cross(Sub3(b, a), Sub3(eye, a));
  } else {
    // The step along the view direction only scales the cross product, which is normalised
    // afterwards. Taking it from the coordinates keeps it from being lost in rounding beside large
    // ones: a = (3, 0, 0) and b = (0, 4, 0) give a step of 5.
    const Vector3 spread{std::fabs(a.x) + std::fabs(b.x), std::fabs(a.y) + std::fabs(b.y),
                         std::fabs(a.z) + std::fabs(b.z), 0.0f};
    const float length = spread.Length();
    const Vector4 far{b.x + length * forward.x, b.y + length * forward.y, b.z + length * forward.z, 0.0f};
    normal = Cross(Sub3(far, a), Sub3(b, a));
  }
  normal.NormalizeOrZero();
  return {normal.x, normal.y, normal.z, Dot3v(a, normal)};
}

void ViewVolume::ExtendScreenBounds(const ConvexPolygon& polygon) {
  const bool perspective = (flags & kPerspective) != 0;
  for (uint32_t i = 0; i < polygon.count; ++i) {
    const Vector3 r = Sub3(polygon.vertices[i], eye);
    // Perspective bounds are offsets at depth 1, the same unit InitFromView uses: 2 to the right
    // at depth 4 gives x = 0.5.
    const float w = perspective ? 1.0f / Dot3v(forward, r) : 1.0f;
    const float x = w * Dot3v(right, r);
    const float y = w * Dot3v(up, r);
    if ((flags & kScreenBoundsValid) == 0) {
      // Seeding both ends from one vertex keeps min <= max, so a later value can pass only one of
      // them and the else-if tests suffice.
      screenMinX = screenMaxX = x;
      screenMinY = screenMaxY = y;
      flags |= kScreenBoundsValid;
      continue;
    }
    if (x < screenMinX) {
      screenMinX = x;
    } else if (x > screenMaxX) {
      screenMaxX = x;
    }
    if (y < screenMinY) {
      screenMinY = y;
    } else if (y > screenMaxY) {
      screenMaxY = y;
    }
  }
}

// Turns the leaf into a chain of interior nodes, two new nodes per flagged edge, so a fully
// flagged quad takes eight. An edge without its flag adds no plane. The returned node is not
// marked as a leaf, and with no flagged edge it is the node passed in with its other flags intact,
// so the caller must set kLeaf and settle kBlocked.
ViewVolumeNode* ViewVolume::BuildEdgeCone(ViewVolumeNode* leaf, const ConvexPolygon& polygon) {
  leaf->flags &= ~ViewVolumeNode::kLeaf;
  const uint32_t n = polygon.count;
  for (uint32_t k = 0; k < n; ++k) {
    const uint32_t edge = (k + n - 1) % n;  // n-1, 0, 1, ..., n-2
    if (!polygon.EdgeFlag(edge)) continue;
    leaf->plane = EdgePlane(polygon.vertices[edge], polygon.vertices[(edge + 1) % n]);
    leaf->outer = AllocNode();
    leaf->outer->flags = kBlockedLeaf;
    leaf->inner = AllocNode();
    leaf = leaf->inner;
  }
  return leaf;
}

bool ViewVolume::BuildFromPortals(const ViewVolume& source, const ScenePortal* const* portals, uint32_t count,
                                  ViewVolume* previous) {
  flags = static_cast<uint8_t>((flags & kBuildKeptFlags) | (source.flags & kBuildCopiedFlags));
  eye = source.eye;
  forward = source.forward;
  right = source.right;
  up = source.up;
  nearDistance = source.nearDistance;
  farDistance = source.farDistance;
  userPlane = source.userPlane;
  // Rewinding the cursors overwrites the old tree in place. Pointers into it become stale, and the
  // source must not be this same volume.
  blockCursor = 0;
  nodeCursor = 0;
  root = AllocNode();
  root->flags = ViewVolumeNode::kLeaf;
  if (source.root == nullptr) {
    root->flags = kBlockedLeaf;  // nothing to look through from
    return false;
  }
  if (previous != nullptr) previous->flags |= kMergeTarget;
  Vector4 vertices[kMaxPortalVertices];
  uint32_t edgeFlags[EdgeFlagWords(kMaxPortalVertices)];
  for (uint32_t p = 0; p < count; ++p) {
    const ScenePortal& portal = *portals[p];
    const uint32_t n = portal.vertexCount < kMaxPortalVertices ? portal.vertexCount : kMaxPortalVertices;
    for (uint32_t i = 0; i < n; ++i) vertices[i] = portal.vertices[i];
    ConvexPolygon polygon{n, vertices, edgeFlags};
    for (uint32_t& word : edgeFlags) word = 0xFFFFFFFFu;
    if (n >= 3) InsertPortal(root, source.root, polygon, portal, previous);
  }
  Simplify(root);
  if (previous != nullptr) previous->flags &= static_cast<uint8_t>(~kMergeTarget);
  // Both bits are needed: BuildEdgeCone clears only kLeaf, so an interior root may still carry
  // kBlocked from its time as a leaf.
  return (root->flags & kBlockedLeaf) != kBlockedLeaf;
}

void ViewVolume::InsertPortal(ViewVolumeNode* node, const ViewVolumeNode* sourceRoot, const ConvexPolygon& polygon,
                              const ScenePortal& portal, ViewVolume* previous) {
  const PortalBox box = BoxOf(portal);
  ConvexPolygon current = polygon;
  while (!node->IsLeaf()) {
    const BoxExtent extent = BoxAlongPlane(node->plane, box);
    // The box is that of the whole portal, so if it lies on one side, every piece of the portal
    // does too and no split is needed.
    if (extent.max <= node->plane.w) {
      node = node->inner;
      continue;
    }
    if (extent.min >= node->plane.w) {
      node = node->outer;
      continue;
    }
    VALLORN_SPLIT_PARTS(current, inner, outer);
    SplitConvexPolygon(current, node->plane, false, &inner, &outer);
    if (inner.count != 0) InsertPortal(node->inner, sourceRoot, inner, portal, previous);
    if (outer.count == 0) return;
    // The rest goes on outward in a fresh frame, so the stack holds one split per level.
    InsertPortal(node->outer, sourceRoot, outer, portal, previous);
    return;
  }
  // An earlier portal already settled this region, so only the parts outside it are added.
  if ((node->flags & ViewVolumeNode::kFilled) != 0) return;
  ClipPortalToSource(node, sourceRoot, current, portal, previous);
}

void ViewVolume::ClipPortalToSource(ViewVolumeNode* destination, const ViewVolumeNode* source,
                                    const ConvexPolygon& polygon, const ScenePortal& portal, ViewVolume* previous) {
  const PortalBox box = BoxOf(portal);
  while (!source->IsLeaf()) {
    const BoxExtent extent = BoxAlongPlane(source->plane, box);
    if (extent.max < source->plane.w) {
      source = source->inner;
      continue;
    }
    if (extent.min > source->plane.w) {
      source = source->outer;
      continue;
    }
    VALLORN_SPLIT_PARTS(polygon, inner, outer);
    SplitConvexPolygon(polygon, source->plane, false, &inner, &outer);
    if (inner.count != 0 && outer.count != 0) {
      // The source plane is copied only when it really cuts the piece; if one side is empty, the
      // walk goes on with the same destination and the new tree stays smaller.
      destination->plane = source->plane;
      destination->flags = 0;
      destination->inner = AllocNode();
      destination->inner->flags = ViewVolumeNode::kLeaf;
      destination->outer = AllocNode();
      destination->outer->flags = ViewVolumeNode::kLeaf;
      ClipPortalToSource(destination->inner, source->inner, inner, portal, previous);
      ClipPortalToSource(destination->outer, source->outer, outer, portal, previous);
    } else if (inner.count != 0) {
      ClipPortalToSource(destination, source->inner, inner, portal, previous);
    } else if (outer.count != 0) {
      ClipPortalToSource(destination, source->outer, outer, portal, previous);
    }
    return;
  }
  const uint32_t leafFlags = source->flags;
  const bool blocked = (leafFlags & ViewVolumeNode::kBlocked) != 0;
  const bool occluder = (leafFlags & ViewVolumeNode::kOccluder) != 0;
  const bool subcellPasses = (leafFlags & ViewVolumeNode::kSubcell) != 0 && portal.targetIsSubcell != 0;
  // A plain blocked leaf stops the piece. An occluder leaf stops it only if the portal lies wholly
  // behind the plane: with w = 10, a box from 4 to 9 is blocked, while one from 8 to 12 goes on
  // and keeps the occluder in its leaf.
  if (blocked && (!occluder || (!subcellPasses && !OccluderLeafPasses(*source, box)))) {
    destination->flags |= ViewVolumeNode::kBlocked;
    return;
  }
  bool occluded = blocked;
  if (subcellPasses) {
    if (source->inner != nullptr) return ClipPortalToSource(destination, source->inner, polygon, portal, previous);
    occluded = false;
  }
  if ((flags & kKeepScreenBounds) != 0) ExtendScreenBounds(polygon);
  ViewVolumeNode* cone = BuildEdgeCone(destination, polygon);
  cone->flags = (cone->flags & ~ViewVolumeNode::kBlocked) | ViewVolumeNode::kLeaf | ViewVolumeNode::kFilled;
  // The occluder's plane travels with the new leaf, so a later portal seen through this volume is
  // tested against it again.
  if (occluded) {
    cone->flags |= ViewVolumeNode::kBlocked | ViewVolumeNode::kOccluder;
    cone->plane = source->plane;
  }
  if (previous != nullptr && previous->root != nullptr) {
    // The same outline with every edge its own: the merge target gets the whole cone.
    ConvexPolygon whole{polygon.count, polygon.vertices,
                        static_cast<uint32_t*>(alloca(EdgeFlagWords(polygon.count) * sizeof(uint32_t)))};
    // The merge target does not have the planes that split this tree, so there each edge of the
    // piece needs a plane of its own.
    whole.FlagAllEdges();
    previous->AddPortalCone(previous->root, whole, box);
  }
}

void ViewVolume::AddPortalCone(ViewVolumeNode* node, const ConvexPolygon& polygon, const PortalBox& box) {
  while (!node->IsLeaf()) {
    const BoxExtent extent = BoxAlongPlane(node->plane, box);
    if (extent.max < node->plane.w) {
      node = node->inner;
      continue;
    }
    if (extent.min > node->plane.w) {
      node = node->outer;
      continue;
    }
    VALLORN_SPLIT_PARTS(polygon, inner, outer);
    SplitConvexPolygon(polygon, node->plane, false, &inner, &outer);
    if (inner.count != 0) AddPortalCone(node->inner, inner, box);
    if (outer.count != 0) AddPortalCone(node->outer, outer, box);
    return;
  }
  if ((flags & kKeepScreenBounds) != 0) ExtendScreenBounds(polygon);
  // Only plain blocked leaves are opened. An open leaf already shows the piece, and an occluder
  // leaf (blocked and occluder bits both set) stays as it is. The screen bounds have grown by then
  // in either case.
  if ((node->flags & (ViewVolumeNode::kBlocked | ViewVolumeNode::kOccluder)) != ViewVolumeNode::kBlocked) return;
  ViewVolumeNode* last = BuildEdgeCone(node, polygon);
  last->flags = (last->flags & ~ViewVolumeNode::kBlocked) | ViewVolumeNode::kLeaf;
}

void ViewVolume::Simplify(ViewVolumeNode* node) {
  if (node->IsLeaf()) {
    node->flags &= ~ViewVolumeNode::kFilled;
    return;
  }
  // Children are collapsed first, so a pair that becomes a leaf here can let its parent collapse
  // as well.
  if (!node->inner->IsLeaf()) Simplify(node->inner);
  if (!node->outer->IsLeaf()) Simplify(node->outer);
  ViewVolumeNode& inner = *node->inner;
  const ViewVolumeNode& outer = *node->outer;
  inner.flags &= ~ViewVolumeNode::kFilled;
  node->outer->flags &= ~ViewVolumeNode::kFilled;
  if (!inner.IsLeaf() || !outer.IsLeaf()) return;
  constexpr uint32_t kBlockedBits = ViewVolumeNode::kBlocked;
  constexpr uint32_t kOccluderBits = ViewVolumeNode::kOccluder | ViewVolumeNode::kSubcell;
  if ((inner.flags & kBlockedBits) != (outer.flags & kBlockedBits)) return;
  if ((inner.flags & kBlockedBits) != 0 && (inner.flags & kOccluderBits) != (outer.flags & kOccluderBits)) return;
  // A subtree hanging on either leaf would be lost or wrongly shared by both sides.
  if ((inner.flags & ViewVolumeNode::kSubcell) != 0 && (inner.inner != nullptr || outer.inner != nullptr)) return;
  // Occluder leaves block relative to their plane, so they are equal only if the planes match
  // exactly.
  if ((inner.flags & ViewVolumeNode::kOccluder) != 0 &&
      (inner.plane.nx != outer.plane.nx || inner.plane.ny != outer.plane.ny || inner.plane.nz != outer.plane.nz ||
       inner.plane.w != outer.plane.w)) {
    return;
  }
  *node = inner;
}

}  // namespace zyn
