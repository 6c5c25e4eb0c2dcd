/*
 * Edits a view volume's plane tree: hides what lies behind an occluder, opens the area another
 * volume sees, and copies a tree through a matrix. An occluder polygon is checked against the eye,
 * then pushed down from the root and split at each plane it crosses; a leaf it reaches grows a
 * cone of edge planes whose innermost leaf holds the occluder's plane. Merging runs the other way
 * round: a quad is cut up by the other volume's tree, and the pieces that reach its visible leaves
 * are added to this one. Throughout, a node's inner side is where normal · point <= plane.w.
 */
#include "engine/core/math/Matrix.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "engine/scene/volumes/ViewVolumeGeometry.h"

namespace zyn {

namespace {

constexpr uint32_t kOccluderLeaf = ViewVolumeNode::kLeaf | ViewVolumeNode::kBlocked | ViewVolumeNode::kOccluder;
/// The distance along the axes at which another volume's screen quad is laid.
constexpr float kMergeQuadDistance = 1000.0f;
constexpr float kMergeQuadCentreShare = 0.95f;

Vector4 TransformedPoint(const Vector4& p, const Matrix& m) {
  const Vector3 t = TransformPoint(Vector3{p.x, p.y, p.z, 0.0f}, m);
  return {t.x, t.y, t.z, p.w};
}
Vector4 TransformedDirection(const Vector4& v, const Matrix& m) {
  const Vector3 t = TransformVector(Vector3{v.x, v.y, v.z, 0.0f}, m);
  return {t.x, t.y, t.z, v.w};
}

}  // namespace

PortalBox BoundsOfPolygon(const ConvexPolygon& polygon) {
  Vector4 lo = polygon.vertices[0], hi = polygon.vertices[0];
  for (uint32_t i = 1; i < polygon.count; ++i) {
    const Vector4& v = polygon.vertices[i];
    lo = {std::fmin(lo.x, v.x), std::fmin(lo.y, v.y), std::fmin(lo.z, v.z), 0.0f};
    hi = {std::fmax(hi.x, v.x), std::fmax(hi.y, v.y), std::fmax(hi.z, v.z), 0.0f};
  }
  return {{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f, 0.0f},
          {(hi.x - lo.x) * 0.5f, (hi.y - lo.y) * 0.5f, (hi.z - lo.z) * 0.5f, 0.0f}};
}

// Recurses into inner children and loops along outer ones. A null tree gives 0 and a single leaf
// 1; a subtree kept below an occluder leaf is not counted, since the walk stops at the leaf.
uint32_t CountViewVolumeNodes(const ViewVolumeNode* node) {
  uint32_t count = 0;
  while (node != nullptr) {
    ++count;
    if (node->IsLeaf()) break;
    count += CountViewVolumeNodes(node->inner);
    node = node->outer;
  }
  return count;
}

bool ViewVolume::AddOccluderPolygon(const Vector4* vertices, uint32_t count) {
  if (count < 3) return false;
  Plane plane;
  Plane::FromPoints(&plane, vertices[0], vertices[1], vertices[2]);
  // A zero normal means the first three vertices lie on one line or coincide. A polygon seen from
  // behind is refused here, not turned round.
  if ((plane.nx == 0.0f && plane.ny == 0.0f && plane.nz == 0.0f) || !FacesEye(plane)) return false;
  // Vertices past the limit are dropped. The rest of a convex polygon spans only a part of it, so
  // less is hidden rather than more.
  const uint32_t n = count < kMaxPortalVertices ? count : kMaxPortalVertices;
  Vector4 points[kMaxPortalVertices];
  uint32_t words[EdgeFlagWords(kMaxPortalVertices)];
  for (uint32_t i = 0; i < n; ++i) points[i] = vertices[i];
  ConvexPolygon silhouette{n, points, words};
  silhouette.FlagAllEdges();
  return CarveSilhouette(silhouette, plane, false);
}

bool ViewVolume::InsertOccluder(ViewVolumeNode* node, const ConvexPolygon& silhouette, const PortalBox& box,
                                const Plane& plane, bool subcell) {
  if (!node->IsLeaf()) {
    // The box settles most of the choice without cutting: for an extent of 2 to 5, a plane at w =
    // 5 sends the polygon inner, w = 2 sends it outer, and w = 3 splits it.
    const BoxExtent extent = BoxAlongPlane(node->plane, box);
    if (extent.max <= node->plane.w) return InsertOccluder(node->inner, silhouette, box, plane, subcell);
    if (extent.min >= node->plane.w) return InsertOccluder(node->outer, silhouette, box, plane, subcell);
    VALLORN_SPLIT_PARTS(silhouette, inner, outer);
    SplitConvexPolygon(silhouette, node->plane, false, &inner, &outer);
    bool changed = false;
    // An empty part must be skipped because BoundsOfPolygon reads vertex 0. The box is rebuilt
    // from the part, as the old one would reach across the plane just used.
    if (inner.count != 0) changed |= InsertOccluder(node->inner, inner, BoundsOfPolygon(inner), plane, subcell);
    if (outer.count != 0) changed |= InsertOccluder(node->outer, outer, BoundsOfPolygon(outer), plane, subcell);
    return changed;
  }
  const uint32_t former = node->flags;
  // A plain blocked leaf has nothing left to hide; returning false spares CarveSilhouette a
  // Simplify.
  if ((former & (ViewVolumeNode::kBlocked | ViewVolumeNode::kOccluder)) == ViewVolumeNode::kBlocked) return false;
  const ConvexPolygon* part = &silhouette;
  VALLORN_SPLIT_PARTS(silhouette, hidden, seen);
  bool changed = false;
  if ((former & ViewVolumeNode::kOccluder) != 0) {
    // What lies on the inner side of the old occluder is hidden already; the rest is carved.
    SplitConvexPolygon(silhouette, node->plane, false, &hidden, &seen);
    // Portals into a subcell look past an old subcell occluder into the leaf's inner
    // subtree, where an occluder that is not one still blocks them.
    if (hidden.count != 0 && (former & ViewVolumeNode::kSubcell) != 0 && !subcell) {
      if (node->inner == nullptr) {
        node->inner = AllocNode();
        node->inner->flags = ViewVolumeNode::kLeaf;
        node->inner->plane = node->plane;
      }
      changed = InsertOccluder(node->inner, hidden, BoundsOfPolygon(hidden), plane, false);
    }
    if (seen.count == 0) return changed;
    part = &seen;
  }
  // The leaf's plane and subtree are noted before BuildEdgeCone turns the node into the top of the
  // cone; the steps below hand them on to the new leaves.
  const Plane formerPlane = node->plane;
  const ViewVolumeNode* formerSubtree = (former & ViewVolumeNode::kSubcell) != 0 ? node->inner : nullptr;
  ViewVolumeNode* cone = BuildEdgeCone(node, *part);
  Matrix identity;
  identity.SetIdentity();
  // The sides of the cone keep what the leaf was: visible, or blocked behind its own occluder
  // with each its own copy of the subtree that subcell portals look into.
  for (ViewVolumeNode* walk = node; walk != cone; walk = walk->inner) {
    walk->outer->flags = (former & ~ViewVolumeNode::kFilled) | ViewVolumeNode::kLeaf;
    walk->outer->plane = formerPlane;
    if (formerSubtree != nullptr) {
      walk->outer->inner = AllocNode();
      CopyTransformedSubtree(walk->outer->inner, formerSubtree, identity);
    }
  }
  cone->flags = kOccluderLeaf | (subcell ? ViewVolumeNode::kSubcell : 0u);
  cone->plane = plane;
  // Portals into a subcell pass the new occluder but not the old one: the old plane stays
  // below the new leaf, where such portals look next.
  if (subcell && (former & (ViewVolumeNode::kOccluder | ViewVolumeNode::kSubcell)) == ViewVolumeNode::kOccluder) {
    cone->inner = AllocNode();
    cone->inner->flags = kOccluderLeaf;
    cone->inner->plane = formerPlane;
  } else if (subcell && formerSubtree != nullptr) {
    cone->inner = AllocNode();
    CopyTransformedSubtree(cone->inner, formerSubtree, identity);
  }
  return true;
}

void ViewVolume::UnionPolygon(const ConvexPolygon& polygon) {
  if (root == nullptr) return;
  AddPortalCone(root, polygon, BoundsOfPolygon(polygon));
}

void ViewVolume::UnionWalk(const ViewVolumeNode* node, const ConvexPolygon& piece, ViewVolume* target) const {
  while (!node->IsLeaf()) {
    VALLORN_SPLIT_PARTS(piece, inner, outer);
    SplitConvexPolygon(piece, node->plane, false, &inner, &outer);
    if (inner.count != 0) UnionWalk(node->inner, inner, target);
    if (outer.count != 0) UnionWalk(node->outer, outer, target);
    return;
  }
  // An occluder leaf passes this test, as what lies in front of its plane is still visible.
  if ((node->flags & (ViewVolumeNode::kBlocked | ViewVolumeNode::kOccluder)) == ViewVolumeNode::kBlocked) return;
  uint32_t* words = static_cast<uint32_t*>(alloca(EdgeFlagWords(piece.count) * sizeof(uint32_t)));
  ConvexPolygon whole{piece.count, piece.vertices, words};
  whole.FlagAllEdges();
  target->UnionPolygon(whole);
}

void ViewVolume::MergeFrom(ViewVolume& other) {
  // Without a screen rectangle the other volume says nothing this one could lay out.
  if (other.root == nullptr || root == nullptr || (other.flags & kScreenBoundsValid) == 0) return;
  flags |= kMergeTarget;
  other.flags |= kMergeTarget;
  const float along = kMergeQuadDistance * kMergeQuadCentreShare;
  // The other volume's screen rectangle is laid out with this volume's eye and axes, so the two
  // must share them for the quad to cover what the other one sees.
  const Vector4 centre{eye.x + forward.x * along, eye.y + forward.y * along, eye.z + forward.z * along, 0.0f};
  auto corner = [&](float x, float y) {
    const float sx = kMergeQuadDistance * x, sy = kMergeQuadDistance * y;
    return Vector4{centre.x + right.x * sx + up.x * sy, centre.y + right.y * sx + up.y * sy,
                   centre.z + right.z * sx + up.z * sy, 0.0f};
  };
  Vector4 quad[4] = {corner(other.screenMinX, other.screenMinY), corner(other.screenMaxX, other.screenMinY),
                     corner(other.screenMaxX, other.screenMaxY), corner(other.screenMinX, other.screenMaxY)};
  uint32_t words[1];
  ConvexPolygon piece{4, quad, words};
  piece.FlagAllEdges();
  other.UnionWalk(other.root, piece, this);
  Simplify(root);
  flags &= static_cast<uint8_t>(~kMergeTarget);
  other.flags &= static_cast<uint8_t>(~kMergeTarget);
}

void ViewVolume::CopyTransformed(const ViewVolume& source, const Matrix& matrix) {
  allocator = source.allocator;
  nodeBlocks = CullingArray{};
  blockCursor = 0;
  nodeCursor = 0;
  root = nullptr;
  // The low six bits come from the source and the top two stay: 0xC1 here with 0x05 there gives
  // 0xC5.
  flags = static_cast<uint8_t>((flags & ~0x3Fu) | (source.flags & 0x3Fu));
  eye = TransformedPoint(source.eye, matrix);
  forward = TransformedDirection(source.forward, matrix);
  right = TransformedDirection(source.right, matrix);
  up = TransformedDirection(source.up, matrix);
  // Needs the forward already transformed above. For a rotation with a translation, the limits
  // move by the translation's share along the new forward: (0, 0, 10) with forward (0, 0, 1) turns
  // a near limit of 1 into 11.
  const float shift = matrix.m[3][0] * forward.x + (matrix.m[3][1] * forward.y + matrix.m[3][2] * forward.z);
  nearDistance = source.nearDistance + shift;
  farDistance = source.farDistance + shift;
  screenMinX = source.screenMinX;
  screenMaxX = source.screenMaxX;
  screenMinY = source.screenMinY;
  screenMaxY = source.screenMaxY;
  viewPoint = source.viewPoint;
  userPlane = source.userPlane;
  Plane::Transform(&userPlane, matrix);
  useCount = 0;
  if (source.root != nullptr) {
    root = AllocNode();
    CopyTransformedSubtree(root, source.root, matrix);
  }
}

void ViewVolume::CopyTransformedSubtree(ViewVolumeNode* destination, const ViewVolumeNode* source,
                                        const Matrix& matrix) {
  for (;;) {
    *destination = *source;
    // Split nodes and occluder leaves are tested against their plane, so it must follow the
    // matrix; in other leaves it is copied as it stands.
    if (!source->IsLeaf() || (source->flags & ViewVolumeNode::kOccluder) != 0) {
      Plane::Transform(&destination->plane, matrix);
    }
    if (source->IsLeaf()) {
      // A subcell occluder's subtree is the copy's own, never the source's nodes.
      if (source->inner != nullptr) {
        destination->inner = AllocNode();
        CopyTransformedSubtree(destination->inner, source->inner, matrix);
      }
      return;
    }
    // The node copy above still points at the source's children, so both links are replaced with
    // new nodes before anything is written through them.
    destination->inner = AllocNode();
    CopyTransformedSubtree(destination->inner, source->inner, matrix);
    destination->outer = AllocNode();
    destination = destination->outer;
    source = source->outer;
  }
}

}  // namespace zyn
