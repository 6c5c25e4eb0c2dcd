/*
 * Finds the contacts of a turned box with one triangle, or with the triangles of a mesh, by
 * separating axes. CollideBoxTriangle brings the triangle into the box's frame, where the box is
 * centred on the origin, and returns 0 as soon as an axis separates the two. Contacts then come
 * from clipping: the triangle against a box face when a box axis wins clearly, otherwise a box
 * face against the triangle's prism. The edges mask drops points on inactive edges, and what is
 * left is turned back to the caller's frame.
 */
#include "engine/collision/geometry/BoxTriangleTest.h"

#include <cmath>
#include <initializer_list>

#include "engine/collision/CollisionModel.h"
#include "engine/collision/geometry/ContactUtilities.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

constexpr float kBoxTriangleEpsilon = 1.1920929e-07f;
constexpr float kZeroNormal = 0.000061035156f;
/// A face axis must beat the triangle normal by this factor, and face the triangle at least
/// this much.
constexpr float kFacePreference = 1.2f;
constexpr float kFacingLimit = -0.1f;
/// Edge identifiers of the triangle: AB, BC, CA.
constexpr int16_t kAB = 8, kBC = 16, kCA = 32;
/// Box side planes of the face clip, identified apart from the triangle's edges.
constexpr int16_t kSidePlanes[4] = {1, 2, 3, 4};
/// Points a clip can leave: a triangle or a quad cut by four or three planes.
constexpr uint32_t kClipCapacity = 12;

bool IsTriangleEdge(int16_t feature) { return feature == kAB || feature == kBC || feature == kCA; }

// Triangle edges are single bits of the mask, but a feature of -1 would match any active edge, so
// the callers check IsTriangleEdge first.
bool EdgeActive(uint8_t edges, int16_t feature) { return (edges & static_cast<uint8_t>(feature)) != 0; }

/// A clipped vertex of the triangle may give a contact: corners and edge points only where
/// an edge of theirs is active.
bool TriangleVertexAllowed(const ClipPoint& p, uint8_t edges) {
  // An uncut corner carries both of its edges. With only AB active (edges = 8), corner A with CA
  // and AB passes and corner C with BC and CA is dropped.
  const bool first = IsTriangleEdge(p.features[0]), second = IsTriangleEdge(p.features[1]);
  if (first && second) return EdgeActive(edges, p.features[0]) || EdgeActive(edges, p.features[1]);
  if (first) return EdgeActive(edges, p.features[0]);
  if (second) return EdgeActive(edges, p.features[1]);
  return true;
}

/// A clipped point of the box face: the triangle's side planes that made it must allow it.
bool FacePointAllowed(const ClipPoint& p, uint8_t edges) {
  // PrismContacts starts these two slots at -1, so a box corner that no side plane has cut passes
  // whatever the mask.
  const int16_t a = p.features[2], b = p.features[3];
  if (IsTriangleEdge(a) && b == -1) return EdgeActive(edges, a);
  if (IsTriangleEdge(b) && a == -1) return EdgeActive(edges, b);
  if (IsTriangleEdge(a) && IsTriangleEdge(b)) {
    const bool corner = (a == kAB && b == kCA) || (a == kBC && b == kAB) || (a == kCA && b == kBC);
    return !corner || EdgeActive(edges, a) || EdgeActive(edges, b);
  }
  return true;
}

Vector3 TurnBackBox(const Quaternion& turn, const Vector3& v) {
  Quaternion back;
  QuaternionConjugate(&back, turn);
  return QuaternionRotate(back, v);
}

// Half the box's width along w, growing with the length of w: half (1, 2, 3) on (0, 0.6, 0.8)
// gives 1.2 + 2.4 = 3.6.
float BoxExtent(const Vector3& half, const Vector3& w) {
  return half.x * std::fabs(w.x) + half.y * std::fabs(w.y) + half.z * std::fabs(w.z);
}

/// Separation of the triangle from the box along w: max(min p - r, -r - max p).
float AxisSeparation(const BoxTriangleFrame& f, const Vector3& w) {
  // Positive means a gap, negative an overlap. With the corners between 2 and 5 and r = 1.5 the
  // result is max(0.5, -6.5) = 0.5.
  const float p0 = Dot3(w, f.corners[0]), p1 = Dot3(w, f.corners[1]), p2 = Dot3(w, f.corners[2]);
  const float r = BoxExtent(f.half, w);
  return std::fmax(std::fmin(p0, std::fmin(p1, p2)) - r, -r - std::fmax(p0, std::fmax(p1, p2)));
}

/// Contacts from the box face most opposed to the triangle normal, clipped to the prism.
uint32_t PrismContacts(ContactHead* out, uint32_t capacity, const BoxTriangleFrame& f, float normalSeparation,
                       uint8_t edges) {
  BoxFace face;
  BoxIncidentFace(&face, {vec::Neg(f.half), f.half}, f.normal);
  ClipPoint polygon[kClipCapacity], clipped[kClipCapacity];
  for (int i = 0; i < 4; ++i) polygon[i] = {face.corners[i], {face.edges[(i + 3) % 4], face.edges[i], -1, -1}};
  uint32_t count = 4;
  const int16_t planes[3] = {kAB, kBC, kCA};
  for (int i = 0; i < 3 && count > 0; ++i) {
    const Vector3& from = f.corners[i];
    // Points out of the triangle, because the normal follows the winding A, B, C. Swapping the
    // operands would keep the outside instead.
    const Vector3 side = vec::FastNormalized(Cross(vec::Sub(f.corners[(i + 1) % 3], from), f.normal));
    count = ClipPolygonWithFeatures(clipped, polygon, count, side, Dot3(side, from), planes[i]);
    for (uint32_t k = 0; k < count; ++k) polygon[k] = clipped[k];
  }
  const int faceAxis = vec::LargestLane(vec::Abs(f.normal));
  const float margin = NearContactMargin(vec::SmallerLaneAcross(f.half, faceAxis));
  uint32_t written = 0;
  for (uint32_t i = 0; i < count && written < capacity; ++i) {
    const float d = Dot3(f.normal, vec::Sub(polygon[i].position, f.corners[0]));
    if (d > margin || !FacePointAllowed(polygon[i], edges)) continue;
    // All points move by the same depth along the normal, which puts the deepest box corner on the
    // triangle's plane: at normalSeparation -0.2, a point at height -0.2 ends at 0 and one at
    // -0.05 ends at 0.15. The stored separation is the height before the move.
    out[written++] = {vec::Sub(polygon[i].position, vec::Scale(f.normal, normalSeparation)), f.normal, d, 0};
  }
  return written;
}

}  // namespace

uint32_t ClipTriangleToBoxFace(ContactHead* out, uint32_t capacity, int axisCode, uint8_t edges,
                               const BoxTriangleFrame& frame) {
  // Codes 2, 3 and 4 select the box's x, y and z axes.
  const int axis = axisCode - 2;
  ClipPoint polygon[kClipCapacity] = {
      {frame.corners[0], {kCA, kAB, -1, -1}},
      {frame.corners[1], {kAB, kBC, -1, -1}},
      {frame.corners[2], {kBC, kCA, -1, -1}},
  };
  ClipPoint clipped[kClipCapacity];
  uint32_t count = 3;
  int plane = 0;
  for (int side = 1; side <= 2; ++side) {
    const int k = (axis + side) % 3;
    for (const float sign : {1.0f, -1.0f}) {
      Vector3 normal{};
      vec::SetLane(&normal, k, sign);
      count = ClipPolygonWithFeatures(clipped, polygon, count, normal, vec::Lane(frame.half, k), kSidePlanes[plane++]);
      if (count == 0) return 0;
      for (uint32_t i = 0; i < count; ++i) polygon[i] = clipped[i];
    }
  }
  const float margin = NearContactMargin(vec::SmallerLaneAcross(frame.half, axis));
  uint32_t written = 0;
  for (uint32_t i = 0; i < count && written < capacity; ++i) {
    // The normal points from the triangle towards the box centre. With half 1, normal (-1, 0, 0)
    // and a point at x = 0.9 this is 0.9 - 1 = -0.1, a point 0.1 below the face.
    const float separation = -Dot3(polygon[i].position, frame.normal) - vec::Lane(frame.half, axis);
    if (separation > margin || !TriangleVertexAllowed(polygon[i], edges)) continue;
    out[written++] = {polygon[i].position, frame.normal, separation, 0};
  }
  return written;
}

uint32_t CollideBoxTriangle(ContactHead* out, uint32_t capacity, const Vector3& centre, const Quaternion& turn,
                            const Vector3& half, const Triangle& triangle, uint8_t edges) {
  if (capacity == 0) return 0;
  BoxTriangleFrame f;
  const Vector3 world[3] = {triangle.a, triangle.b, triangle.c};
  for (int i = 0; i < 3; ++i) f.corners[i] = TurnBackBox(turn, vec::Sub(world[i], centre));
  f.half = half;
  const Vector3 raw = Cross(vec::Sub(f.corners[0], f.corners[2]), vec::Sub(f.corners[1], f.corners[0]));
  // The length of the cross product is twice the triangle's area, so slivers stop here, before
  // normalizing would divide by almost nothing.
  if (std::fabs(raw.x) <= kZeroNormal && std::fabs(raw.y) <= kZeroNormal && std::fabs(raw.z) <= kZeroNormal) return 0;
  const Vector3 n = vec::FastNormalized(raw);
  // Height of the box centre over the triangle's plane. The triangle is one-sided: a box whose
  // centre lies behind it gets no contacts.
  const float centreHeight = -Dot3(n, f.corners[0]);
  if (centreHeight < 0.0f) return 0;
  const float normalSeparation = centreHeight - BoxExtent(half, n);
  if (normalSeparation > 0.0f) return 0;
  // Face axes, then the nine edge crossings.
  float faceSeparation[3];
  float faceSign[3];
  for (int k = 0; k < 3; ++k) {
    const float p0 = vec::Lane(f.corners[0], k), p1 = vec::Lane(f.corners[1], k), p2 = vec::Lane(f.corners[2], k);
    const float h = vec::Lane(half, k);
    const float above = std::fmin(p0, std::fmin(p1, p2)) - h, below = -h - std::fmax(p0, std::fmax(p1, p2));
    // The larger value tells on which side of the box the triangle lies. With h = 1 and corners
    // from 0.5 to 3, above is -0.5 and below is -4, so the separation is -0.5 and the sign +1.
    faceSeparation[k] = std::fmax(above, below);
    faceSign[k] = above >= below ? 1.0f : -1.0f;
    if (faceSeparation[k] > 0.0f) return 0;
  }
  for (int e = 0; e < 3; ++e) {
    const Vector3 edge = vec::Sub(f.corners[(e + 1) % 3], f.corners[e]);
    for (int k = 0; k < 3; ++k) {
      Vector3 axis{};
      vec::SetLane(&axis, k, 1.0f);
      // Edge axes only reject; they are never chosen for contacts, so they need no normalizing. An
      // edge parallel to a box axis gives a zero axis with separation 0, which does not exceed the
      // limit.
      if (AxisSeparation(f, Cross(edge, axis)) > kBoxTriangleEpsilon * vec::Lane(half, k)) return 0;
    }
  }
  int chosen = -1;
  float best = normalSeparation;
  for (int k = 0; k < 3; ++k) {
    const float s = faceSeparation[k];
    // Both separations are zero or negative by now. With s = -0.1 the right side is -0.12, so
    // normalSeparation must be below -1.12 for the face axis to win.
    if (s > best && (normalSeparation + 1.0f) < kFacePreference * s &&
        -faceSign[k] * vec::Lane(n, k) >= kFacingLimit) {
      chosen = k;
      best = s;
    }
  }
  uint32_t written = 0;
  if (chosen >= 0) {
    f.normal = {};
    vec::SetLane(&f.normal, chosen, -faceSign[chosen]);
    written = ClipTriangleToBoxFace(out, capacity, 2 + chosen, edges, f);
  }
  // Clipping or the edge mask can leave the face case without points; the triangle normal is used
  // then.
  if (written == 0) {
    f.normal = n;
    written = PrismContacts(out, capacity, f, normalSeparation, edges);
  }
  for (uint32_t i = 0; i < written; ++i) {
    out[i].point = vec::Add(centre, QuaternionRotate(turn, out[i].point));
    out[i].normal = QuaternionRotate(turn, out[i].normal);
  }
  return written;
}

uint32_t CollideBoxMesh(ContactHead* out, uint32_t capacity, const Vector3& centre, const Quaternion& turn,
                        const Vector3& half, const Aabb& bounds, const StaticCollisionItem& mesh, uint8_t layerMask) {
  // Triangles are taken relative to mesh.offset, with no turn of their own, so shifting the centre
  // is enough. The points written by the lambda are relative to that offset too.
  const Vector3 local = vec::Sub(centre, mesh.offset);
  return CollideMeshTriangles(out, capacity, mesh, bounds, layerMask,
                              [&](ContactHead* o, uint32_t room, const Triangle& t, uint8_t edges) {
                                return CollideBoxTriangle(o, room, local, turn, half, t, edges);
                              });
}

}  // namespace zyn
