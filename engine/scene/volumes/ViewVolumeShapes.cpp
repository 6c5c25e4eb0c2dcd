// Occluders carved in by their shape: a convex polygon (turned to face the eye when seen from
// behind), a set of polygons (the outline of each region of facing parts) or a convex hull
// (its silhouette). Every silhouette is wound to face the eye, and the occluder plane faces
// it too: what lies behind the plane within the silhouette's cone is blocked.

#include <cmath>
#include <vector>

#include "engine/scene/cells/CellGroupData.h"
#include "engine/scene/volumes/ViewVolume.h"
#include "engine/scene/volumes/ViewVolumeGeometry.h"

namespace zyn {

namespace {

Vector4 PointAt(const SceneOccluder& shape, uint32_t index) {
  const float* p = shape.points.Get() + 4 * index;
  return {p[0], p[1], p[2], 0.0f};
}

Plane PlaneAt(const SceneOccluder& shape, uint32_t index) {
  const float* p = shape.planes.Get() + 4 * index;
  return {p[0], p[1], p[2], p[3]};
}

float Along(const Plane& plane, const Vector4& v) { return plane.nx * v.x + (plane.ny * v.y + plane.nz * v.z); }

/// The edge's ends in the order that runs counter-clockwise around `face`.
void EndsAround(const SceneOccluderEdge& edge, uint32_t face, uint32_t* start, uint32_t* end) {
  const bool left = edge.left == face;
  *start = left ? edge.from : edge.to;
  *end = left ? edge.to : edge.from;
}

}  // namespace

bool ViewVolume::FacesEye(const Plane& plane) const {
  return (flags & kPerspective) != 0 ? Along(plane, eye) - plane.w > 0.0f : Along(plane, forward) < 0.0f;
}

bool ViewVolume::CarveSilhouette(const ConvexPolygon& silhouette, const Plane& plane, bool subcell) {
  if (silhouette.count < 3) return false;
  const PortalBox box = BoundsOfPolygon(silhouette);
  flags |= kMergeTarget;
  if (root == nullptr) {
    root = AllocNode();
    root->flags = ViewVolumeNode::kLeaf;
  }
  const bool changed = InsertOccluder(root, silhouette, box, plane, subcell);
  if (changed) Simplify(root);
  flags &= static_cast<uint8_t>(~kMergeTarget);
  return changed;
}

bool HullSilhouette(const ViewVolume& volume, const HullView& hull, ConvexPolygon* out, uint32_t limit) {
  out->count = 0;
  if (hull.adjacency == nullptr || hull.edges == nullptr) return false;
  const SceneOccluderEdge* edges = hull.edges;
  std::vector<uint8_t> front(hull.faceCount);
  for (uint32_t f = 0; f < hull.faceCount; ++f) {
    const float* p = hull.planes + 4 * f;
    front[f] = volume.FacesEye(Plane{p[0], p[1], p[2], p[3]}) ? 1 : 0;
  }
  auto parts = [&](uint32_t e) { return front[edges[e].left] != front[edges[e].right]; };
  uint32_t first = 0;
  while (first < hull.edgeCount && !parts(first)) ++first;
  if (first == hull.edgeCount) return false;
  // Each silhouette edge runs counter-clockwise around its front face, so the loop goes round
  // the front faces as the eye sees them; the next edge is the other parting edge at its end.
  const uint32_t* words = hull.adjacency;
  const auto* lists = reinterpret_cast<const uint16_t*>(words + hull.vertexCount);
  uint32_t edge = first;
  for (uint32_t step = 0; step < hull.edgeCount && out->count < limit; ++step) {
    const SceneOccluderEdge& current = edges[edge];
    uint32_t start = 0, end = 0;
    EndsAround(current, front[current.left] != 0 ? current.left : current.right, &start, &end);
    const float* v = hull.vertices + 4 * start;
    out->vertices[out->count++] = {v[0], v[1], v[2], 0.0f};
    uint32_t next = hull.edgeCount;
    const uint32_t listFirst = words[end] >> 16, listCount = words[end] & 0xFFFFu;
    for (uint32_t i = listFirst; i < listFirst + listCount && next == hull.edgeCount; ++i) {
      const uint32_t candidate = lists[i];
      if (candidate == edge || !parts(candidate)) continue;
      uint32_t from = 0, to = 0;
      const SceneOccluderEdge& other = edges[candidate];
      EndsAround(other, front[other.left] != 0 ? other.left : other.right, &from, &to);
      if (from == end) next = candidate;
    }
    if (next == hull.edgeCount || next == first) break;
    edge = next;
  }
  return out->count >= 3;
}

bool ViewVolume::ConvexSilhouette(ConvexPolygon* out, const SceneOccluder& shape, uint32_t limit) const {
  const HullView hull{shape.planes.Get(), shape.planeCount, shape.edges.Get(), shape.pointCount, shape.points.Get(),
                      OccluderVertexCount(shape), shape.adjacency.Get()};
  return HullSilhouette(*this, hull, out, limit);
}

bool ViewVolume::PolygonSetSilhouette(ConvexPolygon* out, const SceneOccluder& shape, uint32_t part,
                                      std::vector<uint8_t>* usedEdges, uint32_t limit) const {
  out->count = 0;
  if (shape.data->shapeKind == SceneOccluderData::kPolygon) {
    const uint32_t n = shape.pointCount < limit ? shape.pointCount : limit;
    // Seen from behind, the polygon is walked the other way round.
    const bool reversed = !FacesEye(PlaneAt(shape, 0));
    for (uint32_t i = 0; i < n; ++i) out->vertices[out->count++] = PointAt(shape, reversed ? n - 1 - i : i);
    return out->count >= 3;
  }
  if (part >= shape.planeCount || !FacesEye(PlaneAt(shape, part))) return false;
  const uint32_t edgeCount = shape.pointCount;
  const SceneOccluderEdge* edges = shape.edges.Get();
  auto facing = [&](uint16_t face) { return face != SceneOccluderEdge::kNoFace && FacesEye(PlaneAt(shape, face)); };
  // An outline edge of the facing region: one of its faces faces the eye, the other does
  // not (or is none). Edges between two facing parts lie inside the region.
  auto outlineFace = [&](uint32_t e) -> int32_t {
    const bool left = facing(edges[e].left), right = facing(edges[e].right);
    if (left == right) return -1;
    return left ? edges[e].left : edges[e].right;
  };
  uint32_t first = edgeCount;
  for (uint32_t e = 0; e < edgeCount && first == edgeCount; ++e) {
    if ((*usedEdges)[e] == 0 && (edges[e].left == part || edges[e].right == part) && outlineFace(e) == int32_t(part)) first = e;
  }
  if (first == edgeCount) return false;
  uint32_t edge = first;
  for (uint32_t step = 0; step < edgeCount && out->count < limit; ++step) {
    (*usedEdges)[edge] = 1;
    uint32_t start = 0, end = 0;
    EndsAround(edges[edge], static_cast<uint32_t>(outlineFace(edge)), &start, &end);
    out->vertices[out->count++] = PointAt(shape, start);
    uint32_t next = edgeCount;
    for (uint32_t e = 0; e < edgeCount && next == edgeCount; ++e) {
      const int32_t face = e == edge ? -1 : outlineFace(e);
      if (face < 0) continue;
      uint32_t from = 0, to = 0;
      EndsAround(edges[e], static_cast<uint32_t>(face), &from, &to);
      if (from == end) next = e;
    }
    if (next == edgeCount || next == first) break;
    edge = next;
  }
  return out->count >= 3;
}

bool ViewVolume::AddOccluder(const SceneOccluder& occluder) {
  const SceneOccluderData* data = occluder.data.Get();
  if (data == nullptr || occluder.points.Get() == nullptr || occluder.planeCount == 0) return false;
  const bool subcell = data->subcell != 0;
  Vector4 points[kMaxPortalVertices];
  uint32_t words[EdgeFlagWords(kMaxPortalVertices)];
  ConvexPolygon silhouette{0, points, words};
  if (data->shapeKind == SceneOccluderData::kConvexHull) {
    if (!ConvexSilhouette(&silhouette, occluder, kMaxPortalVertices)) return false;
    silhouette.FlagAllEdges();
    // Facing the eye at the silhouette's furthest vertex along the way to its middle.
    Vector4 mean{0.0f, 0.0f, 0.0f, 0.0f};
    for (uint32_t i = 0; i < silhouette.count; ++i) mean = {mean.x + points[i].x, mean.y + points[i].y, mean.z + points[i].z, 0.0f};
    const float share = 1.0f / static_cast<float>(silhouette.count);
    Vector4 away = (flags & kPerspective) != 0
                       ? Vector4{mean.x * share - eye.x, mean.y * share - eye.y, mean.z * share - eye.z, 0.0f}
                       : forward;
    const float length = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    if (!(length > 0.0f)) return false;
    away = {away.x / length, away.y / length, away.z / length, 0.0f};
    float furthest = -INFINITY;
    for (uint32_t i = 0; i < silhouette.count; ++i) {
      furthest = std::fmax(furthest, away.x * points[i].x + (away.y * points[i].y + away.z * points[i].z));
    }
    return CarveSilhouette(silhouette, Plane{-away.x, -away.y, -away.z, -furthest}, subcell);
  }
  if (data->shapeKind == SceneOccluderData::kPolygon) {
    std::vector<uint8_t> unused;
    if (!PolygonSetSilhouette(&silhouette, occluder, 0, &unused, kMaxPortalVertices)) return false;
    silhouette.FlagAllEdges();
    Plane plane = PlaneAt(occluder, 0);
    if (!FacesEye(plane)) plane = {-plane.nx, -plane.ny, -plane.nz, -plane.w};
    return CarveSilhouette(silhouette, plane, subcell);
  }
  if (data->shapeKind != SceneOccluderData::kPolygonSet) return false;
  std::vector<uint8_t> used(occluder.pointCount, 0);
  bool changed = false;
  for (uint32_t part = 0; part < occluder.planeCount; ++part) {
    if (!PolygonSetSilhouette(&silhouette, occluder, part, &used, kMaxPortalVertices)) continue;
    silhouette.FlagAllEdges();
    changed |= CarveSilhouette(silhouette, PlaneAt(occluder, part), subcell);
  }
  return changed;
}

}  // namespace zyn
