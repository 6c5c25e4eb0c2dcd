// Shadow-caster hulls of general convex polyhedra: the frustum cut by a clip plane, joined
// with a light position or swept along a light direction.

#include <cassert>
#include <cmath>
#include <utility>

#include "engine/scene/culling/CullingLanes.h"
#include "engine/scene/culling/Frustum.h"
#include "engine/scene/culling/Polytope.h"
#include "engine/scene/culling/PolytopeBuilder.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

/// The clip builder's room: frusta of up to this many verts per ring.
constexpr uint32_t kMaxRing = 16;
constexpr uint32_t kMaxVerts = 2 * kMaxRing;
// The sides of the largest ring plus near, far and clip face: 19.
constexpr uint32_t kMaxFaces = kMaxRing + 3;
// Each frustum edge can leave one part, and each face can add one edge along the cut.
constexpr uint32_t kMaxEdges = 3 * kMaxRing + kMaxFaces;
// Room for all the frustum's verts and a cut point on each of its 3 * 16 edges: 32 + 48 = 80.
constexpr uint32_t kMaxHullVerts = kMaxVerts + 3 * kMaxRing;
// Also marks edges without a cut point and faces that were dropped.
constexpr uint32_t kNoVert = 0xFFFFFFFFu;
constexpr uint32_t kClipFace = 0;

/// The frustum cut by a plane as a general hull, on the stack.
struct ClippedHull {
  Vector4 verts[kMaxHullVerts];
  HullFace faces[kMaxFaces];
  HullEdge edges[kMaxEdges];
  // HullFace::verts points into these rows, so a copy of the hull would still refer to the
  // original, and the hull must outlive any use of its faces.
  uint32_t faceVerts[kMaxFaces][kMaxHullVerts];
  uint32_t vertCount = 0, faceCount = 0, edgeCount = 0;
};

/// One edge of the frustum: its verts and the frustum faces beside it.
struct FrustumEdge {
  uint32_t a, b, face1, face2;
};

/// Sorts the cut's new points around their mean in the clip plane, so the clip face lists
/// them in order along the cut.
void OrderAroundCut(ClippedHull* hull, uint32_t* list, uint32_t n, const Vector4& normal) {
  Vector4 mean{0.0f, 0.0f, 0.0f, 0.0f};
  for (uint32_t i = 0; i < n; ++i) mean = cull::Add(mean, hull->verts[list[i]]);
  // n must be at least 1. The caller ensures it: with verts strictly on both sides of the plane,
  // some edge crosses it.
  mean = cull::Scale(mean, 1.0f / static_cast<float>(n));
  // The helper must not be parallel to the normal, or the cross product vanishes. For (1, 0, 0)
  // the y axis is taken and across becomes (0, 0, 1).
  const Vector4 helper = std::fabs(normal.x) < 0.9f ? Vector4{1, 0, 0, 0} : Vector4{0, 1, 0, 0};
  const Vector4 across = cull::Cross(normal, helper);
  const Vector4 up = cull::Cross(normal, across);
  // Neither across nor up has to be unit: stretching one of them changes the angles but not their
  // order.
  float angle[kMaxHullVerts];
  for (uint32_t i = 0; i < n; ++i) {
    const Vector4 off = cull::Sub(hull->verts[list[i]], mean);
    angle[i] = FastAtan2(cull::Dot3(off, up), cull::Dot3(off, across));
  }
  for (uint32_t i = 1; i < n; ++i) {  // insertion sort: a handful of points
    for (uint32_t j = i; j > 0 && angle[j - 1] > angle[j]; --j) {
      std::swap(angle[j - 1], angle[j]);
      std::swap(list[j - 1], list[j]);
    }
  }
}

// Cuts the frustum down to the side where d, each vert's signed distance from the clip plane, is
// not negative. hull must come in with zero counts, and d must hold both positive and negative
// values. Kept verts are numbered before the cut points, and the search for cut edges near the end
// relies on that.
void BuildClippedHull(const Frustum& frustum, const float* d, const Plane& clip, ClippedHull* hull) {
  const uint32_t k = frustum.verts.count / 2;
  const Vector4* v = frustum.Verts();
  const Plane* fp = frustum.Planes();
  // The frustum's faces as vert rings, and its edges with their faces.
  uint32_t ring[kMaxFaces][4];
  uint32_t ringSize[kMaxFaces];
  uint32_t faceCount = frustum.planes.count;
  // Near and far have k corners, which may exceed the four slots of a ring row, so only their size
  // is stored and nearRingVert works out their corners.
  ringSize[0] = k;
  ringSize[1] = k;
  FrustumEdge edges[3 * kMaxRing];
  for (uint32_t j = 0; j < k; ++j) {
    const uint32_t p = j == 0 ? k - 1 : j - 1;
    const uint32_t sideFace = 2 + j, nextSide = 2 + (j + 1 == k ? 0 : j + 1);
    uint32_t* s = ring[sideFace];
    // Goes round the side so that neighbours in the row, and last to first, share a frustum edge;
    // the face walk looks up an edge for each such pair.
    s[0] = p;
    s[1] = j;
    s[2] = k + j;
    s[3] = k + p;
    ringSize[sideFace] = 4;
    // Three edges per corner j: along the near ring, along the far ring, and from near to far
    // between side j and the next side.
    edges[3 * j] = {p, j, 0, sideFace};
    edges[3 * j + 1] = {k + p, k + j, 1, sideFace};
    edges[3 * j + 2] = {j, k + j, sideFace, nextSide};
  }
  // Kept verts keep their place; each crossing edge gives one new point.
  uint32_t keptIndex[kMaxVerts];
  for (uint32_t i = 0; i < 2 * k; ++i) {
    keptIndex[i] = kNoVert;
    if (d[i] >= 0.0f) {
      keptIndex[i] = hull->vertCount;
      hull->verts[hull->vertCount++] = v[i];
    }
  }
  uint32_t cutPoint[3 * kMaxRing];
  for (uint32_t e = 0; e < 3 * k; ++e) {
    const FrustumEdge& edge = edges[e];
    cutPoint[e] = kNoVert;
    if ((d[edge.a] >= 0.0f) != (d[edge.b] >= 0.0f)) {
      // Distances 3 and -1 give t 0.75, three quarters of the way from a to b. The ends differ in
      // sign, so the divisor is not 0. A vert on the plane beside one behind it yields a cut point
      // at that same vert.
      const float t = d[edge.a] / (d[edge.a] - d[edge.b]);
      cutPoint[e] = hull->vertCount;
      hull->verts[hull->vertCount++] = cull::Add(v[edge.a], cull::Scale(cull::Sub(v[edge.b], v[edge.a]), t));
    }
  }
  // Faces: the clip face first, then every frustum face keeping a vert, in frustum order.
  uint32_t faceIndex[kMaxFaces];
  // The kept part lies in front of the clip plane, so the plane is turned round to face out of the
  // hull.
  hull->faces[kClipFace].plane = Plane{-clip.nx, -clip.ny, -clip.nz, -clip.w};
  hull->faceCount = 1;
  const auto edgeBetween = [&](uint32_t a, uint32_t b) {
    for (uint32_t e = 0; e < 3 * k; ++e) {
      if ((edges[e].a == a && edges[e].b == b) || (edges[e].a == b && edges[e].b == a)) return e;
    }
    return kNoVert;
  };
  // Serves both end faces: face 0 gives near corner i, any other far corner k + i.
  const auto nearRingVert = [k](uint32_t face, uint32_t i) { return face == 0 ? i : k + i; };
  for (uint32_t f = 0; f < faceCount; ++f) {
    faceIndex[f] = kNoVert;
    uint32_t corners[kMaxRing];
    for (uint32_t i = 0; i < ringSize[f]; ++i) corners[i] = f < 2 ? nearRingVert(f, i) : ring[f][i];
    bool keeps = false;
    for (uint32_t i = 0; i < ringSize[f]; ++i) keeps = keeps || d[corners[i]] >= 0.0f;
    // Its faceIndex stays kNoVert. An edge with a kept end never refers to such a face, since that
    // end is a corner of both its faces.
    if (!keeps) continue;
    const uint32_t index = hull->faceCount++;
    faceIndex[f] = index;
    uint32_t* list = hull->faceVerts[index];
    uint32_t n = 0;
    for (uint32_t i = 0; i < ringSize[f]; ++i) {  // walk the face's ring, cutting as it goes
      // A side with corners A, B, C kept and D behind becomes A, B, C, the cut on CD and the cut
      // on DA: five points, still in order round the face.
      const uint32_t a = corners[i], b = corners[(i + 1) % ringSize[f]];
      if (d[a] >= 0.0f) list[n++] = keptIndex[a];
      const uint32_t e = edgeBetween(a, b);
      if (cutPoint[e] != kNoVert) list[n++] = cutPoint[e];
    }
    hull->faces[index] = HullFace{fp[f], n, list};
  }
  // Edges: the kept parts of the frustum's edges, then the cut across each cut face.
  uint32_t* clipList = hull->faceVerts[kClipFace];
  uint32_t clipCount = 0;
  for (uint32_t e = 0; e < 3 * k; ++e) {
    const FrustumEdge& edge = edges[e];
    const bool keepA = d[edge.a] >= 0.0f, keepB = d[edge.b] >= 0.0f;
    if (!keepA && !keepB) continue;
    const uint32_t a = keepA ? keptIndex[edge.a] : cutPoint[e];
    const uint32_t b = keepB ? keptIndex[edge.b] : cutPoint[e];
    hull->edges[hull->edgeCount++] = HullEdge{a, b, faceIndex[edge.face1], faceIndex[edge.face2]};
    // Each crossing edge is met once here, so clipCount ends as the number of cut points.
    if (cutPoint[e] != kNoVert) clipList[clipCount++] = cutPoint[e];
  }
  for (uint32_t f = 0; f < faceCount; ++f) {
    if (faceIndex[f] == kNoVert) continue;
    const HullFace& face = hull->faces[faceIndex[f]];
    uint32_t cut[2], found = 0;
    // The face's new points are the ones past the kept verts.
    const uint32_t firstNew = hull->vertCount - clipCount;
    for (uint32_t i = 0; i < face.vertCount && found < 2; ++i) {
      if (face.verts[i] >= firstNew) cut[found++] = face.verts[i];
    }
    // A plane crosses a convex face's outline at two points, and the line between them is where
    // the face meets the clip face. A face wholly in front has no new points and adds no edge.
    if (found == 2) hull->edges[hull->edgeCount++] = HullEdge{cut[0], cut[1], faceIndex[f], kClipFace};
  }
  OrderAroundCut(hull, clipList, clipCount, AsVector(clip));
  hull->faces[kClipFace].vertCount = clipCount;
  hull->faces[kClipFace].verts = clipList;
}

}  // namespace

void Polytope::BuildClippedShadowCaster(const Frustum& frustum, const Plane& clip, const Vector4& l, bool local) {
  assert(frustum.verts.count <= kMaxVerts);
  float d[kMaxVerts];
  bool allBehind = true, allFront = true;
  const Vector4* v = frustum.Verts();
  for (uint32_t i = 0; i < frustum.verts.count; ++i) {
    d[i] = cull::Dot3(AsVector(clip), v[i]) - clip.w;
    // Points on the plane satisfy both tests, so a frustum that only touches the plane from behind
    // comes out empty.
    allBehind = allBehind && d[i] <= 0.0f;
    allFront = allFront && d[i] >= 0.0f;
  }
  if (allBehind) {
    // Storage is kept. Without axes TestCentreExtentBox answers crossing, so a caller who wants
    // nothing to pass has to look at the counts.
    verts.count = planes.count = bounds.count = edges.count = 0;
    return;
  }
  if (allFront) {
    // Fills the bounds itself, unlike the two hull builders below, which leave that to their
    // caller.
    BuildShadowCaster(frustum, l, local);
    return;
  }
  ClippedHull hull;
  BuildClippedHull(frustum, d, clip, &hull);
  if (local) {
    BuildFromHullAndPoint(hull.verts, hull.faces, hull.edges, hull.vertCount, hull.faceCount, hull.edgeCount, l);
  } else {
    BuildFromHullAndDirection(hull.verts, hull.faces, hull.edges, hull.vertCount, hull.faceCount, hull.edgeCount, l);
  }
  ComputeBounds();
}

// Joins a convex hull with the point l: unlit faces remain, lit ones give way to new faces between
// the light and the silhouette. The bounds are left empty, so ComputeBounds has to follow.
void Polytope::BuildFromHullAndPoint(const Vector4* hv, const HullFace* faces, const HullEdge* he, uint32_t vertCount,
                                     uint32_t faceCount, uint32_t edgeCount, const Vector4& l) {
  cull::PolytopeBuilder build(this);
  uint8_t* lit = build.Flags(faceCount);
  bool anyLit = false;
  for (uint32_t f = 0; f < faceCount; ++f) {
    lit[f] = cull::Dot3(AsVector(faces[f].plane), l) - faces[f].plane.w > 0.0f ? 1 : 0;
    anyLit = anyLit || lit[f] != 0;
  }
  build.Empty();
  // The light is inside the hull or on its surface and adds nothing to it.
  if (!anyLit) {
    build.Reserve(faceCount, vertCount, edgeCount);
    for (uint32_t i = 0; i < vertCount; ++i) build.AddVert(hv[i]);
    for (uint32_t f = 0; f < faceCount; ++f) build.AddAxis(AsVector(faces[f].plane));
    for (uint32_t e = 0; e < edgeCount; ++e) build.AddEdge(cull::Sub(hv[he[e].b], hv[he[e].a]));
    return;
  }
  build.Reserve(2 * faceCount, vertCount + 1, 2 * edgeCount);
  build.AddVert(l);
  uint8_t* met = build.Flags(vertCount);
  for (uint32_t e = 0; e < edgeCount; ++e) {
    const HullEdge& edge = he[e];
    const bool lit1 = lit[edge.face1] != 0, lit2 = lit[edge.face2] != 0;
    // An edge between two lit faces ends up inside the joined hull.
    if (lit1 && lit2) continue;
    const Vector4 along = cull::Sub(hv[edge.b], hv[edge.a]);
    build.AddEdge(along);
    if (lit1 == lit2) continue;
    const Vector4 toLight = cull::Sub(l, hv[edge.a]);
    // The normal of the face through this edge and the light. The two orders differ only in sign,
    // which turns bounds of {2, 5} into {-5, -2}, the same slab.
    build.AddAxis(lit1 ? cull::Cross(along, toLight) : cull::Cross(toLight, along));
    // Tested before AddVertOnce sets the flag, so that each silhouette vert gives one edge to the
    // light however many silhouette edges meet there.
    if (met[edge.a] == 0) {
      build.AddVertOnce(met, edge.a, hv[edge.a]);
      build.AddEdge(toLight);
    }
    if (met[edge.b] == 0) {
      build.AddVertOnce(met, edge.b, hv[edge.b]);
      build.AddEdge(cull::Sub(hv[edge.b], l));
    }
  }
  // Has to follow the edge loop: marking the unlit faces' verts first would lose the light edges
  // of the silhouette. Verts that belong to lit faces alone are never added.
  for (uint32_t f = 0; f < faceCount; ++f) {
    if (lit[f] != 0) continue;
    build.AddAxis(AsVector(faces[f].plane));
    for (uint32_t i = 0; i < faces[f].vertCount; ++i) build.AddVertOnce(met, faces[f].verts[i], hv[faces[f].verts[i]]);
  }
}

void Polytope::BuildFromHullAndDirection(const Vector4* hv, const HullFace* faces, const HullEdge* he,
                                         uint32_t vertCount, uint32_t faceCount, uint32_t edgeCount,
                                         const Vector4& d) {
  cull::PolytopeBuilder build(this);
  uint8_t* lit = build.Flags(faceCount);
  // Only the direction counts, so w is left out; a face parallel to d is unlit.
  for (uint32_t f = 0; f < faceCount; ++f) lit[f] = cull::Dot3(AsVector(faces[f].plane), d) > 0.0f ? 1 : 0;
  build.Empty();
  build.Reserve(3 * faceCount, 2 * vertCount, edgeCount + 1);
  // The edges are written by index rather than pushed, so the count is set by hand once the room
  // is reserved. All the hull's edge directions survive the sweep, and d itself joins them as the
  // last.
  edges.count = edgeCount + 1;
  Vector4* directions = Edges();
  for (uint32_t e = 0; e < edgeCount; ++e) directions[e] = cull::Sub(hv[he[e].b], hv[he[e].a]);
  directions[edgeCount] = d;
  // One byte per face (bit 0: its axis added) and per vert (bit 0: met).
  uint8_t* met = build.Flags(faceCount + vertCount);
  uint8_t* faceMet = met;
  uint8_t* vertMet = met + faceCount;
  for (uint32_t e = 0; e < edgeCount; ++e) {
    const HullEdge& edge = he[e];
    for (uint32_t face : {edge.face1, edge.face2}) {
      if (faceMet[face] != 0) continue;
      faceMet[face] = 1;
      // Lit or not, a face keeps its normal in the swept hull. Faces are reached through their
      // edges, so one that no edge names gives no axis.
      build.AddAxis(AsVector(faces[face].plane));
    }
    const bool lit1 = lit[edge.face1] != 0;
    const bool anyLit = lit1 || lit[edge.face2] != 0;
    const bool anyUnlit = !lit1 || lit[edge.face2] == 0;
    for (uint32_t vert : {edge.a, edge.b}) {
      if (vertMet[vert] != 0) continue;
      vertMet[vert] = 1;
      if (anyLit) build.AddVert(cull::Add(hv[vert], d));
      if (anyUnlit) build.AddVert(hv[vert]);
    }
    if (anyLit && anyUnlit) {
      const Vector4 along = cull::Sub(hv[edge.b], hv[edge.a]);
      // A silhouette edge sweeps out a parallelogram along d, and this is its normal; again only
      // the sign depends on the order.
      build.AddAxis(lit1 ? cull::Cross(d, along) : cull::Cross(along, d));
    }
  }
}

}  // namespace zyn
