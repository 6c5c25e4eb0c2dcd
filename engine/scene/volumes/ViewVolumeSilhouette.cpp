// A view volume bounded by a frustum's silhouette (the sun's view of the camera's frustum):
// the frustum taken as a convex hull, its edges turned round their faces, its outline walked
// from the volume's eye and made the one visible region of the tree.

#include <cstdint>

#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "engine/scene/volumes/ViewVolumeGeometry.h"

namespace zyn {

namespace {

/// The most vertices of a frustum's silhouette, and the most verts of a ring it is read with.
constexpr uint32_t kMaxFrustumSilhouette = 8;
constexpr uint32_t kMaxHullRing = 8;
constexpr uint32_t kHullNearFace = 0, kHullFarFace = 1, kHullFirstSide = 2;
constexpr uint32_t kHullEdgesPerVertex = 3;
constexpr uint8_t kSilhouetteKeptFlags = 0xE0;

/// A frustum of ring size k as a hull: 3k edges (near ring, far ring, laterals) turned to
/// run counter-clockwise round their left face, and each vertex's three edges.
struct FrustumHull {
  SceneOccluderEdge edges[3 * kMaxHullRing];
  uint32_t adjacency[2 * kMaxHullRing + 3 * 2 * kMaxHullRing / 2 + 1];
  HullView view;

  explicit FrustumHull(const Frustum& frustum) {
    const uint32_t k = frustum.verts.count / 2;
    const Vector4* verts = frustum.Verts();
    const Plane* planes = frustum.Planes();
    Vector4 centres[kHullFirstSide + kMaxHullRing];
    auto mean = [&](std::initializer_list<uint32_t> indices) {
      Vector4 sum{0.0f, 0.0f, 0.0f, 0.0f};
      for (uint32_t i : indices) sum = {sum.x + verts[i].x, sum.y + verts[i].y, sum.z + verts[i].z, 0.0f};
      const float share = 1.0f / static_cast<float>(indices.size());
      return Vector4{sum.x * share, sum.y * share, sum.z * share, 0.0f};
    };
    Vector4 nearSum{0, 0, 0, 0}, farSum{0, 0, 0, 0};
    for (uint32_t i = 0; i < k; ++i) {
      nearSum = {nearSum.x + verts[i].x, nearSum.y + verts[i].y, nearSum.z + verts[i].z, 0.0f};
      farSum = {farSum.x + verts[k + i].x, farSum.y + verts[k + i].y, farSum.z + verts[k + i].z, 0.0f};
    }
    const float share = 1.0f / static_cast<float>(k);
    centres[kHullNearFace] = {nearSum.x * share, nearSum.y * share, nearSum.z * share, 0.0f};
    centres[kHullFarFace] = {farSum.x * share, farSum.y * share, farSum.z * share, 0.0f};
    // Side 2 + i runs through near verts i - 1 and i and their far ones.
    for (uint32_t i = 0; i < k; ++i) {
      const uint32_t previous = (i + k - 1) % k;
      centres[kHullFirstSide + i] = mean({previous, i, k + previous, k + i});
    }
    auto add = [&](uint32_t index, uint32_t from, uint32_t to, uint32_t left, uint32_t right) {
      const Vector4 &a = verts[from], &b = verts[to], &c = centres[left];
      const Vector4 along{b.x - a.x, b.y - a.y, b.z - a.z, 0.0f}, inward{c.x - a.x, c.y - a.y, c.z - a.z, 0.0f};
      const Vector4 cross{along.y * inward.z - along.z * inward.y, along.z * inward.x - along.x * inward.z,
                          along.x * inward.y - along.y * inward.x, 0.0f};
      const Plane& n = planes[left];
      const bool counterClockwise = n.nx * cross.x + (n.ny * cross.y + n.nz * cross.z) > 0.0f;
      edges[index] = counterClockwise ? SceneOccluderEdge{uint16_t(from), uint16_t(to), uint16_t(left), uint16_t(right)}
                                      : SceneOccluderEdge{uint16_t(to), uint16_t(from), uint16_t(left), uint16_t(right)};
    };
    for (uint32_t i = 0; i < k; ++i) {
      const uint32_t previous = (i + k - 1) % k;
      add(i, previous, i, kHullNearFace, kHullFirstSide + i);
      add(k + i, k + previous, k + i, kHullFarFace, kHullFirstSide + i);
      add(2 * k + i, i, k + i, kHullFirstSide + i, kHullFirstSide + (i + 1) % k);
    }
    // Per vertex its three edges: the ring edges that end and start at it, and its lateral.
    auto* lists = reinterpret_cast<uint16_t*>(adjacency + 2 * k);
    for (uint32_t v = 0; v < 2 * k; ++v) {
      const uint32_t i = v % k, ring = v < k ? 0 : k;
      adjacency[v] = (kHullEdgesPerVertex * v) << 16 | kHullEdgesPerVertex;
      lists[kHullEdgesPerVertex * v] = static_cast<uint16_t>(ring + i);
      lists[kHullEdgesPerVertex * v + 1] = static_cast<uint16_t>(ring + (i + 1) % k);
      lists[kHullEdgesPerVertex * v + 2] = static_cast<uint16_t>(2 * k + i);
    }
    view = {reinterpret_cast<const float*>(planes), k + kHullFirstSide, edges, 3 * k,
            reinterpret_cast<const float*>(verts), 2 * k, adjacency};
  }
};

}  // namespace

int32_t ViewVolume::InitFromSilhouette(const Frustum& frustum, const Vector4& forwardAxis, bool perspectiveView) {
  flags = static_cast<uint8_t>((flags & kSilhouetteKeptFlags) | (perspectiveView ? kPerspective : 0) | kViewParameters);
  blockCursor = 0;
  nodeCursor = 0;
  root = nullptr;
  forward = forwardAxis;
  const uint32_t k = frustum.verts.count / 2;
  if (k < 3 || k > kMaxHullRing || frustum.planes.count != k + kHullFirstSide) return -1;
  const FrustumHull hull(frustum);
  Vector4 points[kMaxFrustumSilhouette];
  uint32_t words[EdgeFlagWords(kMaxFrustumSilhouette)];
  ConvexPolygon silhouette{0, points, words};
  if (!HullSilhouette(*this, hull.view, &silhouette, kMaxFrustumSilhouette)) return -1;
  // One node per silhouette edge, blocked outside it; the innermost child sees.
  root = AllocNode();
  ViewVolumeNode* node = root;
  for (uint32_t e = 0; e < silhouette.count; ++e) {
    node->plane = EdgePlane(points[e], points[(e + 1) % silhouette.count]);
    node->outer = AllocNode();
    node->outer->flags = ViewVolumeNode::kLeaf | ViewVolumeNode::kBlocked;
    node->inner = AllocNode();
    node = node->inner;
  }
  node->flags = ViewVolumeNode::kLeaf;
  return static_cast<int32_t>((silhouette.count - 1) * sizeof(Vector4));
}

}  // namespace zyn
