/*
 * Builds contacts and sweep hits for spheres, capsules, boxes and triangles from segment
 * distances, separating axes and region tests. Box against capsule is solved in box space, where
 * the box is centred at the origin, and its contacts are turned back to world space last. The
 * triangle tests are one-sided and work on a slightly grown copy of the triangle; the mesh
 * functions call them through the shared mesh loop with shapes moved into the mesh's offset frame.
 * A capsule whose segment has almost no length is handed to the sphere test. Separations are
 * negative when shapes overlap, and the contact functions return how many contacts they wrote.
 */
#include "engine/collision/geometry/CapsuleMeshTests.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/collision/CollisionModel.h"
#include "engine/collision/geometry/PairTests.h"
#include "engine/collision/rays/RayTests.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

// Mostly compared with squared lengths, so as a length the cutoff is about 0.000345. Raising it
// also changes when segments count as points or as parallel.
constexpr float kEpsilon = 1.1920929e-07f;
// Compared with plain components, not squares, so it is not interchangeable with kEpsilon.
constexpr float kZeroComponent = 0.000061035156f;
/// A non-face axis must beat the best face by this factor.
constexpr float kCapsuleAxisPreference = 1.05f;
/// Triangles are grown about their centroid by this factor (corner P -> g P - k (A + B + C)).
constexpr float kTriangleGrowth = 1.0000119f;
// A third of the growth minus one. The shift is taken from the sum of three corners, so for the
// centroid G the result is g G - 3k G = G, and the centroid stays put. Change both constants
// together.
constexpr float kTriangleGrowthShift = 3.9736433e-06f;
/// Points of one capsule-capsule contact lie at least this share of the smaller radius apart.
constexpr float kStretchPointSpacing = 0.25f;

bool IsZeroVector(const Vector3& v) {
  return std::fabs(v.x) <= kZeroComponent && std::fabs(v.y) <= kZeroComponent && std::fabs(v.z) <= kZeroComponent;
}

// The conjugate undoes the rotation only for a unit quaternion. Points must have the box centre
// subtracted first; directions are passed as they are.
Vector3 TurnBack(const Quaternion& turn, const Vector3& v) {
  Quaternion back;
  QuaternionConjugate(&back, turn);
  return QuaternionRotate(back, v);
}

float Clamp01(float v) { return vec::FMax(0.0f, vec::FMin(1.0f, v)); }

/// The box's extent along an axis: sum of h_i |w_i|.
float BoxReach(const Vector3& half, const Vector3& w) {
  // The axis need not be unit: the result is scaled by its length. Half extents (1, 2, 3) along
  // (0, 0, 2) give 6, which is 3 times the length 2.
  return half.x * std::fabs(w.x) + half.y * std::fabs(w.y) + half.z * std::fabs(w.z);
}

// Corners move straight away from the centroid, so the plane is unchanged and neighbouring
// triangles overlap slightly at a shared edge instead of leaving a rounding gap.
Triangle Grown(const Triangle& t) {
  const Vector3 shift = vec::Scale(vec::Add(vec::Add(t.a, t.b), t.c), kTriangleGrowthShift);
  return {vec::Sub(vec::Scale(t.a, kTriangleGrowth), shift), vec::Sub(vec::Scale(t.b, kTriangleGrowth), shift),
          vec::Sub(vec::Scale(t.c, kTriangleGrowth), shift)};
}

/// A candidate axis of the box-capsule test (box space), oriented from the box to the segment.
struct CapsuleAxis {
  // The kind picks how the contacts are built: a face can give two, the others at most one.
  enum Kind { kFace, kCross, kEndPoint, kVertex } kind;
  int index;       ///< face or cross: the box axis; end point: 0 or 1; vertex: the corner
  Vector3 normal;  ///< unit
  float separation;
};

/// Clips the segment to |p_j| <= h_j on the two axes other than k; false when nothing is left.
bool ClipToFaceSlab(Vector3* a, Vector3* b, const Vector3& half, int k) {
  // The kept part of the segment, as fractions of its length. Starting at 0 and 1 means clipping
  // can shorten the segment but not extend it.
  float t0 = 0.0f, t1 = 1.0f;
  const Vector3 d = vec::Sub(*b, *a);
  for (int j = 0; j < 3; ++j) {
    if (j == k) continue;
    const float h = vec::Lane(half, j), start = vec::Lane(*a, j), along = vec::Lane(d, j);
    // A segment parallel to this pair of planes would divide by zero; it is either outside for its
    // whole length or not limited by them.
    if (along == 0.0f) {
      if (std::fabs(start) > h) return false;
      continue;
    }
    // With h = 1, start = -3 and along = 4 the segment enters at 0.5 and leaves at 1. A negative
    // direction meets the planes in reverse order, hence the swap.
    float enter = (-h - start) / along, leave = (h - start) / along;
    if (enter > leave) std::swap(enter, leave);
    t0 = std::fmax(t0, enter);
    t1 = std::fmin(t1, leave);
    if (t0 > t1) return false;
  }
  // Both new ends are measured from the old start, so it is saved before *a is overwritten. When
  // the function returns false, neither end has been changed.
  const Vector3 start = *a;
  *a = vec::Add(start, vec::Scale(d, t0));
  *b = vec::Add(start, vec::Scale(d, t1));
  return true;
}

/// The box-space contacts of the chosen axis; world conversion is the caller's.
uint32_t BoxCapsuleContacts(ContactHead* out, const CapsuleAxis& axis, const Vector3& a, const Vector3& b,
                            const Vector3& half, float radius) {
  switch (axis.kind) {
    case CapsuleAxis::kFace: {
      const int k = axis.index;
      // A face normal has a single lane of 1 or -1, so that lane doubles as the side of the box.
      const float sign = vec::Lane(axis.normal, k);
      const float h = vec::Lane(half, k);
      Vector3 p = a, q = b;
      uint32_t written = 0;
      if (ClipToFaceSlab(&p, &q, half, k)) {
        for (const Vector3& point : {p, q}) {
          // Height of the axis point over the face. With h = 1, radius 0.5 and the point at 1.3
          // this is 0.3, and the separation is -0.2. The contact itself is put on the face.
          const float beyond = sign * vec::Lane(point, k) - h;
          if (beyond > radius) continue;
          Vector3 onFace = point;
          vec::SetLane(&onFace, k, sign * h);
          out[written++] = {onFace, axis.normal, beyond - radius, 0};
          // When clipping left a single point, the second contact would duplicate the first.
          if (written == 2 || Dot3(vec::Sub(q, p), vec::Sub(q, p)) == 0.0f) break;
        }
      }
      // Nothing was written: the segment misses the area over the face, or both clipped points are
      // more than a radius above it. The capsule may still touch with an end, so the end-point
      // case is tried.
      if (written > 0) return written;
      [[fallthrough]];
    }
    case CapsuleAxis::kEndPoint: {
      // The end point nearer the box, as a sphere; normals turned to run from the box.
      Vector3 nearA, nearB, normalA, normalB;
      const float da = SphereBoxClosestPoint(&nearA, &normalA, a, Vector3{}, {0, 0, 0, 1}, half);
      const float db = SphereBoxClosestPoint(&nearB, &normalB, b, Vector3{}, {0, 0, 0, 1}, half);
      // Squared distances are enough to choose. On a tie, such as both ends inside the box, end a
      // is used.
      const Vector3& end = db < da ? b : a;
      if (CollideSphereBox(out, end, radius, Vector3{}, {0, 0, 0, 1}, half) == 0) return 0;
      out->normal = vec::Neg(out->normal);
      return 1;
    }
    case CapsuleAxis::kCross:
      // The callee expects axis codes 3 to 5, so the box axis 0 to 2 is shifted by 3.
      BoxEdgeSegmentContact(a, half, out, axis.normal, b, radius, axis.separation, 3 + axis.index);
      return 1;
    case CapsuleAxis::kVertex: {
      // Bits 0, 1 and 2 of the index select the positive side on x, y and z, so 5 is (+x, -y, +z).
      // This must match the corner loop in CollideBoxCapsule.
      const Vector3 corner = vec::Make((axis.index & 1) ? half.x : -half.x, (axis.index & 2) ? half.y : -half.y,
                                       (axis.index & 4) ? half.z : -half.z);
      out[0] = {corner, axis.normal, axis.separation, 0};
      return 1;
    }
  }
  return 0;
}

}  // namespace

// The points are p1 + s d1 and p2 + t d2. It solves for s on the infinite lines, clamps it,
// derives t, and corrects s if t had to be clamped. Segments without length are handled first,
// because their squared lengths are divisors.
float SegmentClosestPoints(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3* c1,
                           Vector3* c2) {
  const Vector3 d1 = vec::Sub(q1, p1), d2 = vec::Sub(q2, p2), r = vec::Sub(p1, p2);
  const float a = d1.LengthSquared(), e = d2.LengthSquared(), f = Dot3(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a < kEpsilon && e < kEpsilon) {
    s = t = 0.0f;
  } else if (a < kEpsilon) {
    t = Clamp01(f / e);
  } else {
    const float c = Dot3(d1, r);
    if (e < kEpsilon) {
      s = Clamp01(-c / a);
    } else {
      const float b = Dot3(d1, d2);
      const float determinant = a * e - b * b;
      // For near-parallel segments the determinant vanishes and many pairs are equally close, so s
      // starts at 0 and t follows from it.
      s = determinant > kEpsilon ? Clamp01((b * f - c * e) / determinant) : 0.0f;
      t = (b * s + f) / e;
      // Clamping t moves the second point, so s must be solved again for it. Take x from 0 to 10
      // against x from 4 to 6 at y = 1: s = 0 gives t = -2, clamped to 0, and then s = 0.4, which
      // is the point x = 4.
      if (t < 0.0f || t > 1.0f) {
        t = Clamp01(t);
        s = Clamp01((b * t - c) / a);
      }
    }
  }
  *c1 = vec::Add(p1, vec::Scale(d1, s));
  *c2 = vec::Add(p2, vec::Scale(d2, t));
  return vec::Sub(*c1, *c2).LengthSquared();
}

void BoxEdgeSegmentContact(const Vector3& segmentStart, const Vector3& half, ContactHead* out, const Vector3& normal,
                           const Vector3& segmentEnd, float radius, float separation, int axisCode) {
  const int k = axisCode - 3;
  Vector3 corner = vec::Make(normal.x < 0.0f ? -half.x : half.x, normal.y < 0.0f ? -half.y : half.y,
                             normal.z < 0.0f ? -half.z : half.z);
  Vector3 along{};
  vec::SetLane(&along, k, 1.0f);
  // The edge line runs along axis k, so any position on it will do; zero picks its middle. The
  // sign chosen for this lane above has no meaning, as a cross axis has no component along k.
  vec::SetLane(&corner, k, 0.0f);
  const Vector3 middle = ClosestLinesMidpoint(corner, along, segmentStart, vec::Sub(segmentEnd, segmentStart));
  // Moves from the middle between the two lines to the middle between the surfaces. With the
  // segment 0.4 from the edge and radius 0.5, 0.2 becomes -0.05, halfway between the edge at 0 and
  // the capsule surface at -0.1.
  out->point = vec::Sub(middle, vec::Scale(normal, radius * 0.5f));
  out->normal = normal;
  out->separation = separation;
}

uint32_t CollideBoxCapsule(ContactHead* out, const Vector3& centre, const Quaternion& turn, const Vector3& half,
                           const Vector3& end0, const Vector3& end1, float radius) {
  const Vector3 a = TurnBack(turn, vec::Sub(end0, centre)), b = TurnBack(turn, vec::Sub(end1, centre));
  const Vector3 segment = vec::Sub(b, a);
  // Without a length there is no direction to normalise or to cross with the box axes, so the
  // capsule is treated as a sphere.
  if (segment.LengthSquared() <= kEpsilon) {
    if (CollideSphereBox(out, end0, radius, centre, turn, half) == 0) return 0;
    out->normal = vec::Neg(out->normal);
    return 1;
  }
  const Vector3 u = vec::FastNormalized(segment);
  // Face axes: the largest separation is the one to beat.
  CapsuleAxis best{CapsuleAxis::kFace, 0, {}, -kMaxFloat};
  for (int k = 0; k < 3; ++k) {
    const float h = vec::Lane(half, k) + radius;
    // The radius is already in h. For half extent 1, radius 0.5 and ends at 1.2 and 2, above is
    // -0.3 and below is -3.5, so the positive side is chosen with separation -0.3.
    const float above = std::fmin(vec::Lane(a, k), vec::Lane(b, k)) - h;
    const float below = -h - std::fmax(vec::Lane(a, k), vec::Lane(b, k));
    const float s = std::fmax(above, below);
    // One axis with a gap proves the shapes are apart. Exact touching, a separation of 0, goes on.
    if (s > 0.0f) return 0;
    if (s > best.separation) {
      Vector3 n{};
      vec::SetLane(&n, k, above >= below ? 1.0f : -1.0f);
      best = {CapsuleAxis::kFace, k, n, s};
    }
  }
  // Kept apart from best, which later axes may replace, so that they are compared with the same
  // face value.
  const float faceSeparation = best.separation;
  // Other axes, unnormalised, oriented from the box towards the segment.
  auto consider = [&](CapsuleAxis::Kind kind, int index, Vector3 w) {
    // The separation below is scaled by this length, and the comparisons multiply by it to avoid
    // dividing. A zero axis, from parallel directions or an end inside the box, yields 0: it
    // neither separates nor is chosen.
    const float length = std::sqrt(w.LengthSquared());
    // a + b is twice the segment's middle, and the box centre is the origin, so this turns the
    // axis towards the capsule. The next line measures the gap on that side only.
    if (Dot3(vec::Add(a, b), w) < 0.0f) w = vec::Neg(w);
    const float s = std::fmin(Dot3(a, w), Dot3(b, w)) - BoxReach(half, w) - radius * length;
    if (s > 0.0f) return false;
    if (length > kEpsilon && length * best.separation < s &&
        (faceSeparation + 1.0f) * length < kCapsuleAxisPreference * s) {
      best = {kind, index, vec::Scale(w, 1.0f / length), s / length};
    }
    return true;
  };
  for (int k = 0; k < 3; ++k) {
    Vector3 e{};
    vec::SetLane(&e, k, 1.0f);
    if (!consider(CapsuleAxis::kCross, k, Cross(u, e))) return 0;
  }
  const Vector3 ends[2] = {a, b};
  for (int i = 0; i < 2; ++i) {
    Vector3 nearest, unused;
    SphereBoxClosestPoint(&nearest, &unused, ends[i], Vector3{}, {0, 0, 0, 1}, half);
    if (!consider(CapsuleAxis::kEndPoint, i, vec::Sub(ends[i], nearest))) return 0;
  }
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 v = vec::Make((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                (corner & 4) ? half.z : -half.z);
    // The nearest point on the infinite line, not clamped to the segment. That affects just the
    // axis direction; the gap is still measured from the real ends.
    const Vector3 onLine = vec::Add(a, vec::Scale(u, Dot3(vec::Sub(v, a), u)));
    if (!consider(CapsuleAxis::kVertex, corner, vec::Sub(onLine, v))) return 0;
  }
  const uint32_t count = BoxCapsuleContacts(out, best, a, b, half, radius);
  for (uint32_t i = 0; i < count; ++i) {
    // Points are turned and then moved; normals are only turned.
    out[i].point = vec::Add(centre, QuaternionRotate(turn, out[i].point));
    out[i].normal = QuaternionRotate(turn, out[i].normal);
  }
  return count;
}

namespace {

/// The contact of two capsules at a pair of axis points c1 (on the first) and c2, with the
/// normal given; false when they do not touch there.
bool CapsuleContactAt(ContactHead* out, const Vector3& c1, const Vector3& c2, float radiusA, float radiusB,
                      const Vector3& normal) {
  const Vector3 d = vec::Sub(c2, c1);
  const float squared = d.LengthSquared();
  const float reach = radiusA + radiusB;
  if (squared > reach * reach) return false;
  const float distance = std::sqrt(squared);
  out->normal = normal;
  out->separation = distance - reach;
  // Halfway between the two surfaces along the normal. With radii 0.5 and 0.3 at distance 0.7 the
  // surfaces lie at 0.5 and 0.4, so the point is at 0.45 and the separation is -0.1.
  out->point = vec::Add(c1, vec::Scale(normal, (radiusA + distance - radiusB) * 0.5f));
  out->feature = 0;
  return true;
}

/// Where the second capsule lies along the first, the ends of that stretch touch as well as
/// the closest points: one point on a line contact lets the capsule pivot about it, and the
/// closest points jump from one end of the stretch to the other from step to step. An end
/// counts when the capsules touch there across nearly the same normal (the one the contact
/// clusters use), and lies apart from the points already taken.
uint32_t CapsuleStretchContacts(ContactHead* out, uint32_t room, const Vector3& a0, const Vector3& a1, float radiusA,
                                const Vector3& b0, const Vector3& b1, float radiusB, const ContactHead& closest) {
  const Vector3 along = vec::Sub(a1, a0);
  const float length = along.LengthSquared();
  if (length <= kEpsilon) return 0;
  // Dividing by the squared length gives fractions of the first segment. If it runs from 0 to 10
  // and the other from 4 to 14, these are 0.4 and 1.4, clamped below to 0.4 and 1.
  float from = Dot3(vec::Sub(b0, a0), along) / length;
  float to = Dot3(vec::Sub(b1, a0), along) / length;
  if (from > to) std::swap(from, to);
  from = Clamp01(from);
  to = Clamp01(to);
  const float apart = kStretchPointSpacing * std::fmin(radiusA, radiusB);
  const float apartSquared = apart * apart;
  uint32_t written = 0;
  for (const float t : {from, to}) {
    if (written == room) break;
    const Vector3 onA = vec::Add(a0, vec::Scale(along, t));
    Vector3 unused, onB;
    // Passing onA as both ends makes the first segment a point, which turns the call into a
    // nearest point on the second segment.
    SegmentClosestPoints(onA, onA, b0, b1, &unused, &onB);
    const Vector3 d = vec::Sub(onB, onA);
    if (IsZeroVector(d) || Dot3(vec::FastNormalized(d), closest.normal) < kClusterCosine) continue;
    ContactHead c;
    if (!CapsuleContactAt(&c, onA, onB, radiusA, radiusB, closest.normal)) continue;
    // Drops an end that repeats the closest point or an earlier end, as happens when both
    // fractions clamp to the same value. Radii 0.4 and 0.8 require a distance of 0.1.
    bool near = vec::Sub(c.point, closest.point).LengthSquared() < apartSquared;
    for (uint32_t i = 0; i < written; ++i) near = near || vec::Sub(c.point, out[i].point).LengthSquared() < apartSquared;
    if (!near) out[written++] = c;
  }
  return written;
}

}  // namespace

uint32_t CollideCapsuleCapsule(ContactHead* out, uint32_t capacity, const Vector3& a0, const Vector3& a1,
                               float radiusA, const Vector3& b0, const Vector3& b1, float radiusB) {
  // The first contact is written without another check, and capacity - 1 would wrap around at
  // zero.
  if (capacity == 0) return 0;
  Vector3 c1, c2;
  const float squared = SegmentClosestPoints(a0, a1, b0, b1, &c1, &c2);
  const float reach = radiusA + radiusB;
  if (squared > reach * reach) return 0;
  const Vector3 d = vec::Sub(c2, c1);
  // Axes that cross leave no direction between the closest points, so a fixed unit axis is used.
  const Vector3 normal = IsZeroVector(d) ? vec::Make(1, 0, 0) : vec::FastNormalized(d);
  CapsuleContactAt(out, c1, c2, radiusA, radiusB, normal);
  return 1 + CapsuleStretchContacts(out + 1, capacity - 1, a0, a1, radiusA, b0, b1, radiusB, out[0]);
}

uint32_t CollideSphereTriangle(ContactHead* out, const Vector3& centre, float radius, const Triangle& triangle,
                               uint8_t edges) {
  const Triangle t = Grown(triangle);
  const Vector3 n = vec::FastNormalized(Cross(vec::Sub(t.a, t.c), vec::Sub(t.b, t.a)));
  const float height = Dot3(n, vec::Sub(centre, t.a));
  // One-sided: a centre behind the plane gives no contact, however close. The front is the side
  // from which A, B, C run counter-clockwise.
  if (height < 0.0f || height > radius) return 0;
  // Voronoi regions of the triangle; corners and edges only where the edges allow.
  const Vector3 ab = vec::Sub(t.b, t.a), ac = vec::Sub(t.c, t.a), ap = vec::Sub(centre, t.a);
  // d1 to d6 project the centre, seen from A, B and C in turn, onto AB and AC. Their signs tell
  // which corner, edge or face region holds it.
  const float d1 = Dot3(ab, ap), d2 = Dot3(ac, ap);
  const Vector3 bp = vec::Sub(centre, t.b);
  const float d3 = Dot3(ab, bp), d4 = Dot3(ac, bp);
  const Vector3 cp = vec::Sub(centre, t.c);
  const float d5 = Dot3(ab, cp), d6 = Dot3(ac, cp);
  // Unscaled weights of corners C, B and A. A weight at or below zero puts the centre on or beyond
  // the opposite edge.
  const float vc = d1 * d4 - d3 * d2, vb = d5 * d2 - d1 * d6, va = d3 * d6 - d5 * d4;
  Vector3 closest;
  uint8_t needs;
  if (d1 <= 0.0f && d2 <= 0.0f) {
    closest = t.a;
    needs = kEdgeCA | kEdgeAB;
  } else if (d3 >= 0.0f && d4 <= d3) {
    closest = t.b;
    needs = kEdgeAB | kEdgeBC;
  } else if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) {
    // If AB is 4 long and the centre lies 1 along it, d1 = 4 and d3 = -12, giving 4 / 16 = 0.25 of
    // the edge.
    closest = vec::Add(t.a, vec::Scale(ab, d1 / (d1 - d3)));
    needs = kEdgeAB;
  } else if (d6 >= 0.0f && d5 <= d6) {
    closest = t.c;
    needs = kEdgeBC | kEdgeCA;
  } else if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) {
    closest = vec::Add(t.a, vec::Scale(ac, d2 / (d2 - d6)));
    needs = kEdgeCA;
  } else if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
    closest = vec::Add(t.b, vec::Scale(vec::Sub(t.c, t.b), (d4 - d3) / ((d4 - d3) + (d5 - d6))));
    needs = kEdgeBC;
  } else {
    const float denominator = 1.0f / (va + vb + vc);
    closest = vec::Add(t.a, vec::Add(vec::Scale(ab, vb * denominator), vec::Scale(ac, vc * denominator)));
    needs = 0;
  }
  // A corner passes if either of its edges is active, an edge only if it is active itself. The
  // face region needs nothing.
  if (needs != 0 && (edges & needs) == 0) return 0;
  const Vector3 toCentre = vec::Sub(centre, closest);
  const float squared = toCentre.LengthSquared();
  // The earlier height test covered only the distance to the plane; next to an edge or corner the
  // real distance can be larger.
  if (squared > radius * radius) return 0;
  out->point = closest;
  out->normal = squared <= kEpsilon ? n : vec::FastNormalized(toCentre);
  out->separation = std::sqrt(squared) - radius;
  return 1;
}

uint32_t CollideCapsuleEdge(ContactHead* out, const Vector3& end0, const Vector3& end1, float radius,
                            const Vector3& edge0, const Vector3& edge1, const Vector3& fallbackNormal) {
  Vector3 onEdge, onSegment;
  const float squared = SegmentClosestPoints(edge0, edge1, end0, end1, &onEdge, &onSegment);
  if (squared > radius * radius) return 0;
  out->normal = squared <= kEpsilon ? fallbackNormal : vec::FastNormalized(vec::Sub(onSegment, onEdge));
  out->separation = std::sqrt(squared) - radius;
  // The point lies on the capsule's surface, on the side facing the edge. The fallback normal has
  // to be unit length, since it is scaled by the radius here.
  out->point = vec::Sub(onSegment, vec::Scale(out->normal, radius));
  return 1;
}

uint32_t CollideCapsuleTriangle(ContactHead* out, uint32_t capacity, const Triangle& triangle, const Vector3& end0,
                                const Vector3& end1, float radius, uint8_t edges) {
  if (capacity == 0) return 0;
  if (vec::Sub(end1, end0).LengthSquared() < kEpsilon) {
    return CollideSphereTriangle(out, end0, radius, triangle, edges);
  }
  const Triangle t = Grown(triangle);
  const Vector3 raw = Cross(vec::Sub(t.a, t.c), vec::Sub(t.b, t.a));
  // A triangle with almost no area has no usable normal. The cross product grows with the square
  // of the size, so a right triangle with legs of 0.007 is skipped too.
  if (IsZeroVector(raw)) return 0;
  const Vector3 n = vec::FastNormalized(raw);
  const Vector3 middle = vec::Scale(vec::Add(end0, end1), 0.5f);
  // One-sided by the middle of the segment, so one end may still lie behind the plane; its height
  // is then negative and its contact deeper.
  if (Dot3(n, vec::Sub(middle, t.a)) < 0.0f) return 0;
  const Vector3 grow{radius, radius, radius, 0.0f};
  const Vector3 triangleLow = vec::Min(vec::Min(t.a, t.b), t.c), triangleHigh = vec::Max(vec::Max(t.a, t.b), t.c);
  const Vector3 segmentLow = vec::Sub(vec::Min(end0, end1), grow), segmentHigh = vec::Add(vec::Max(end0, end1), grow);
  if (AnyComponentLess(triangleLow, segmentHigh) || AnyComponentLess(segmentLow, triangleHigh)) return 0;
  const float h0 = Dot3(n, vec::Sub(end0, t.a)), h1 = Dot3(n, vec::Sub(end1, t.a));
  // Height varies linearly along the segment, so with both ends clear everything between them is
  // clear as well.
  if (h0 > radius && h1 > radius) return 0;
  const Vector3 corners[3] = {t.a, t.b, t.c};
  // Tells whether a point lies in the prism over the triangle, its border included. n crossed with
  // an edge points inwards for this winding.
  auto over = [&](const Vector3& p) {
    for (int i = 0; i < 3; ++i) {
      const Vector3 inward = Cross(n, vec::Sub(corners[(i + 1) % 3], corners[i]));
      if (Dot3(inward, vec::Sub(p, corners[i])) < 0.0f) return false;
    }
    return true;
  };
  const uint32_t limit = std::min<uint32_t>(capacity, 2);
  uint32_t written = 0;
  bool bothOver = true;
  for (const auto& [end, height] : {std::pair{end0, h0}, std::pair{end1, h1}}) {
    if (!over(end)) {
      bothOver = false;
      continue;
    }
    if (height > radius || written == limit) continue;
    out[written++] = {vec::Sub(end, vec::Scale(n, radius)), n, height - radius, 0};
  }
  // The prism is convex: with both ends over it the whole segment is, and the face contacts
  // suffice. Otherwise the active edges fill the remaining places.
  if (bothOver) return written;
  const uint8_t edgeBits[3] = {kEdgeAB, kEdgeBC, kEdgeCA};
  for (int i = 0; i < 3 && written < limit; ++i) {
    if ((edges & edgeBits[i]) == 0) continue;
    written += CollideCapsuleEdge(out + written, end0, end1, radius, corners[i], corners[(i + 1) % 3], n);
  }
  return written;
}

uint32_t CollideSphereMesh(ContactHead* out, uint32_t capacity, const Vector3& centre, float radius,
                           const StaticCollisionItem& mesh, uint8_t layerMask) {
  const Vector3 reach{radius, radius, radius, 0.0f};
  // Triangles reach the test relative to the mesh offset, so the centre is moved there, while the
  // query box keeps the caller's coordinates. The mesh loop adds the offset back to the points.
  const Vector3 local = vec::Sub(centre, mesh.offset);
  return CollideMeshTriangles(out, capacity, mesh, {vec::Sub(centre, reach), vec::Add(centre, reach)}, layerMask,
                  [&](ContactHead* o, uint32_t, const Triangle& t, uint8_t edges) {
                    return CollideSphereTriangle(o, local, radius, t, edges);
                  });
}

uint32_t CollideCapsuleMesh(ContactHead* out, uint32_t capacity, const Vector3& end0, const Vector3& end1,
                            float radius, const StaticCollisionItem& mesh, uint8_t layerMask) {
  const Vector3 reach{radius, radius, radius, 0.0f};
  const Vector3 local0 = vec::Sub(end0, mesh.offset), local1 = vec::Sub(end1, mesh.offset);
  const Aabb box{vec::Sub(vec::Min(end0, end1), reach), vec::Add(vec::Max(end0, end1), reach)};
  // The room is passed on because one triangle can give two contacts; the sphere version writes at
  // most one and ignores it.
  return CollideMeshTriangles(out, capacity, mesh, box, layerMask,
                  [&](ContactHead* o, uint32_t room, const Triangle& t, uint8_t edges) {
                    return CollideCapsuleTriangle(o, room, t, local0, local1, radius, edges);
                  });
}

// *time is the limit on entry, as a fraction of the movement, and the hit time on a hit. The face
// is tried first, then the three edges as capsules.
int32_t SweepSphereTriangle(float* time, Vector3* normal, const Vector3& centre, float radius, const Vector3& movement,
                            const Triangle& triangle) {
  if (movement.LengthSquared() == 0.0f) return kRayMiss;
  const Vector3 ab = vec::Sub(triangle.b, triangle.a), ac = vec::Sub(triangle.c, triangle.a);
  const Vector3 raw = Cross(ab, ac);
  const Vector3 n = vec::FastNormalized(raw);
  const float s0 = Dot3(n, centre) - Dot3(n, triangle.a);
  const float s1 = Dot3(n, vec::Add(centre, vec::Scale(movement, *time))) - Dot3(n, triangle.a);
  // Misses when the sphere is wholly on the same side at the start and at the limit. This also
  // keeps a face hit within *time, since the test below only bounds it by 1.
  if ((s0 > radius && s1 > radius) || (s0 < -radius && s1 < -radius)) return kRayMiss;
  const float a = -Dot3(movement, raw);
  if (a > 0.0f) {
    // Tracks the point of the sphere that meets the front face first, so the sweep becomes a ray
    // against the triangle.
    const Vector3 q = vec::Sub(vec::Sub(centre, triangle.a), vec::Scale(n, radius));
    const float b = Dot3(q, raw);
    if (b >= 0.0f && b <= a) {
      const Vector3 w = Cross(q, movement);
      const float u = Dot3(ac, w), v = -Dot3(ab, w);
      // u, v and b are all scaled by a, so the inside test needs no division.
      if (u >= 0.0f && v >= 0.0f && u + v <= a) {
        *time = b / a;
        *normal = n;
        return kRayHit;
      }
    }
  }
  const Vector3 corners[3] = {triangle.a, triangle.b, triangle.c};
  int32_t result = kRayMiss;
  for (int i = 0; i < 3; ++i) {
    Vector3 edgeNormal;
    // Works on a copy, so *time changes only when an edge is hit no later than the best so far.
    float t = *time;
    const int32_t code = RayCapsule(&t, &edgeNormal, centre, movement, corners[i], corners[(i + 1) % 3], radius);
    if (code == kRayStartsInside) return kRayStartsInside;
    if (code == kRayHit && t <= *time) {
      *time = t;
      *normal = edgeNormal;
      result = kRayHit;
    }
  }
  return result;
}

int32_t SweepSphereBox(float* time, Vector3* normal, const Vector3& centre, float radius, const Vector3& movement,
                       const Vector3& boxCentre, const Quaternion& turn, const Vector3& half) {
  const Vector3 start = TurnBack(turn, vec::Sub(centre, boxCentre));
  // A direction is turned without subtracting the centre. Turning keeps lengths, so the resulting
  // time holds in world space unchanged.
  const Vector3 along = TurnBack(turn, movement);
  Vector3 localNormal;
  const int32_t result = SweepSphereAABB(time, &localNormal, start, radius, along, {vec::Neg(half), half});
  if (result == kRayHit) *normal = QuaternionRotate(turn, localNormal);
  return result;
}

float SphereBoxClosestPoint(Vector3* point, Vector3* normal, const Vector3& centre, const Vector3& boxCentre,
                            const Quaternion& turn, const Vector3& half) {
  const Vector3 local = TurnBack(turn, vec::Sub(centre, boxCentre));
  Vector3 clamped{}, faces{};
  for (int i = 0; i < 3; ++i) {
    const float h = vec::Lane(half, i), v = vec::Lane(local, i);
    const float c = std::fmax(-h, std::fmin(h, v));
    vec::SetLane(&clamped, i, c);
    // Marks the faces the centre is on or beyond. For half extents of 1 and local (2, 3, 0) the
    // marks are (1, 1, 0), so the normal is the diagonal between the faces, not the direction to
    // the centre.
    vec::SetLane(&faces, i, c == h && v >= h ? 1.0f : (c == -h && v <= -h ? -1.0f : 0.0f));
  }
  *normal = IsZeroVector(faces) ? vec::Make(1, 0, 0) : QuaternionRotate(turn, vec::FastNormalized(faces));
  *point = vec::Add(boxCentre, QuaternionRotate(turn, clamped));
  // Measured in box space, where distances equal those in world space; a centre inside the box
  // gives 0.
  return vec::Sub(local, clamped).LengthSquared();
}

}  // namespace zyn
