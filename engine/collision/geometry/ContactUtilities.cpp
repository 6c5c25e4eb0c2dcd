/*
 * Turns simple shapes, loops of points and normals into contact data. Both plane tests reduce to
 * one test of a point with a radius, run on a sphere's centre or on each end of a capsule. The two
 * clippers make the same walk round a loop with the same side, opposite and crossing helpers, and
 * one of them carries edge numbers along. Nothing is kept between calls: results go into the
 * caller's buffers, and only the plane tests are told how much room there is.
 */
#include "engine/collision/geometry/ContactUtilities.h"

#include <cmath>

#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/rays/RayTests.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/log/Log.h"

namespace zyn {
namespace {

/// 1 - e^2 at or below this treats two lines as parallel.
constexpr float kParallelLines = 1.1920929e-7f;

Vector3 PlaneNormal(const CollisionGeomEntry& plane) { return {plane.size.x, plane.size.y, plane.size.z, 0.0f}; }

/// One contact of a point of radius r against the plane, when within it.
bool TouchPlane(ContactHead* out, const Vector3& p, float r, const Vector3& n, float d) {
  // Gap between the plane and the nearest point of the sphere: p.n = 1.2, r = 0.5 and d = 1 give
  // -0.3, a penetration. Exactly 0 still counts as a contact.
  const float s = Dot3(p, n) - r - d;
  if (s > 0.0f) return false;
  out->point = vec::Sub(p, vec::Scale(n, r));
  out->point.w = 0.0f;
  // The plane is the second shape, so the normal from first to second runs against the plane's
  // own.
  out->normal = vec::Neg(n);
  out->separation = s;
  out->feature = 0;
  return true;
}

float Side(const Vector3& p, const Vector3& n, float offset) { return Dot3(p, n) - offset; }

// Strict on both sides: a point exactly on the plane makes no crossing, so the clippers write it
// once, as a kept point.
bool Opposite(float a, float b) { return (a < 0.0f && b > 0.0f) || (a > 0.0f && b < 0.0f); }

// Needs ep and eq of opposite signs, which keeps the divisor away from zero. With ep = -1 and eq =
// 3 the share is -1 / -4 = 0.25 of the way from p to q.
Vector3 Crossing(const Vector3& p, const Vector3& q, float ep, float eq) {
  return vec::Add(p, vec::Scale(vec::Sub(q, p), ep / (ep - eq)));
}

}  // namespace

uint32_t CollideSpherePlane(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& sphere,
                            const CollisionGeomEntry& plane) {
  if (capacity == 0) return 0;
  return TouchPlane(out, sphere.position, sphere.radius, PlaneNormal(plane), plane.size.w) ? 1 : 0;
}

uint32_t CollideCapsulePlane(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& capsule,
                             const CollisionGeomEntry& plane) {
  const Vector3 h = QuaternionRotate(capsule.orientation, vec::Make(0, 0, capsule.length * 0.5f));
  const Vector3 ends[2] = {vec::Sub(capsule.position, h), vec::Add(capsule.position, h)};
  uint32_t written = 0;
  for (const Vector3& end : ends) {
    // Contacts are packed, so when only the second end touches it lands in out[0]; with a capacity
    // of 1 the first touching end wins.
    if (written < capacity && TouchPlane(out + written, end, capsule.radius, PlaneNormal(plane), plane.size.w)) {
      ++written;
    }
  }
  return written;
}

uint32_t ClipPolygon(Vector3* out, const Vector3* in, uint32_t count, const Vector3& normal, float offset) {
  uint32_t written = 0;
  if (count == 0) return 0;
  // A segment has one edge, but the closed loop below would walk it in both directions and write
  // its crossing twice.
  if (count <= 2) {
    const float e0 = Side(in[0], normal, offset);
    if (e0 <= 0.0f) out[written++] = in[0];
    if (count == 2) {
      const float e1 = Side(in[1], normal, offset);
      if (Opposite(e0, e1)) out[written++] = Crossing(in[0], in[1], e0, e1);
      if (e1 <= 0.0f) out[written++] = in[1];
    }
    return written;
  }
  const Vector3* p = &in[count - 1];
  float ep = Side(*p, normal, offset);
  for (uint32_t i = 0; i < count; ++i) {
    const Vector3& q = in[i];
    const float eq = Side(q, normal, offset);
    // The crossing goes before q to keep the loop's order. The output can run ahead of the input
    // by a point, so out and in must be separate buffers.
    if (Opposite(ep, eq)) out[written++] = Crossing(*p, q, ep, eq);
    if (eq <= 0.0f) out[written++] = q;
    p = &q;
    ep = eq;
  }
  return written;
}

uint32_t ClipPolygonWithFeatures(ClipPoint* out, const ClipPoint* in, uint32_t count, const Vector3& normal,
                                 float offset, int16_t planeFeature) {
  auto crossing = [&](const ClipPoint& p, const ClipPoint& q, float ep, float eq) {
    ClipPoint c;
    c.position = Crossing(p.position, q.position, ep, eq);
    // The edge leaves the kept side here, otherwise it enters it. With inside features {4, 5, 6,
    // 7} and plane feature 9, leaving gives {5, -1, 7, 9} and entering gives {-1, 4, 9, 6}.
    if (ep < 0.0f) {
      c.features[0] = p.features[1];
      c.features[1] = -1;
      c.features[2] = p.features[3];
      c.features[3] = planeFeature;
    } else {
      c.features[0] = -1;
      c.features[1] = q.features[0];
      c.features[2] = planeFeature;
      c.features[3] = q.features[2];
    }
    return c;
  };
  uint32_t written = 0;
  if (count == 0) return 0;
  if (count <= 2) {
    const float e0 = Side(in[0].position, normal, offset);
    if (e0 <= 0.0f) out[written++] = in[0];
    if (count == 2) {
      const float e1 = Side(in[1].position, normal, offset);
      if (Opposite(e0, e1)) out[written++] = crossing(in[0], in[1], e0, e1);
      if (e1 <= 0.0f) out[written++] = in[1];
    }
    return written;
  }
  const ClipPoint* p = &in[count - 1];
  float ep = Side(p->position, normal, offset);
  for (uint32_t i = 0; i < count; ++i) {
    const ClipPoint& q = in[i];
    const float eq = Side(q.position, normal, offset);
    if (Opposite(ep, eq)) out[written++] = crossing(*p, q, ep, eq);
    if (eq <= 0.0f) out[written++] = q;
    p = &q;
    ep = eq;
  }
  return written;
}

Vector3 ClosestLinesMidpoint(const Vector3& pointA, const Vector3& a, const Vector3& pointB, const Vector3& b) {
  const Vector3 r = vec::Sub(pointA, pointB);
  const float e = Dot3(a, b);
  // For unit directions this is the squared sine of the angle between the lines. Near zero the
  // divisions blow up, so onA stays at pointA and t stays its projection on the second line.
  const float denominator = 1.0f - e * e;
  const float alongB = Dot3(b, r), alongA = Dot3(a, r);
  Vector3 onA = pointA;
  float t = alongB;
  if (denominator > kParallelLines) {
    const float s = (e * alongB - alongA) / denominator;
    t = (alongB - e * alongA) / denominator;
    onA = vec::Add(pointA, vec::Scale(a, s));
  }
  const Vector3 onB = vec::Add(pointB, vec::Scale(b, t));
  return vec::Scale(vec::Add(onA, onB), 0.5f);
}

void BoxIncidentFace(BoxFace* out, const Aabb& box, const Vector3& direction) {
  static constexpr int16_t kEdges[6][4] = {
      {0, 1, 4, 5}, {6, 7, 2, 3}, {4, 6, 8, 9}, {10, 11, 5, 7}, {8, 10, 0, 2}, {1, 3, 9, 11},
  };
  const int axis = vec::LargestLane(vec::Abs(direction));
  // The face opposes the direction: a component of 0 counts as positive.
  const bool maximumSide = vec::Lane(direction, axis) < 0.0f;
  const uint32_t axisBit = 1u << axis;
  const uint32_t u = 1u << ((axis + 1) % 3), v = 1u << ((axis + 2) % 3);
  const uint32_t side = maximumSide ? axisBit : 0u;
  // Each step changes one bit, so neighbours in the loop share a box edge. For axis 1 on the
  // minimum side, u is 4 and v is 1, giving corners 0, 4, 5, 1.
  const uint32_t loop[4] = {side, side | u, side | u | v, side | v};
  for (int i = 0; i < 4; ++i) {
    out->corners[i] = BoxCorner(box, loop[i]);
    out->edges[i] = kEdges[2 * axis + (maximumSide ? 1 : 0)][i];
  }
}

// Every contact may open its own cluster, so clusters needs room for count entries. A cluster
// keeps its first member's normal, never an average, so the grouping depends on the order of the
// contacts.
uint32_t ClusterContactNormals(ContactCluster* clusters, const ContactHead* contacts, uint32_t count) {
  if (count > kMaxClusteredContacts) {
    Log("Contact clustering refused %u contacts: it takes at most %u\n", count, kMaxClusteredContacts);
    return 0;
  }
  uint32_t open = 0;
  for (uint32_t j = 0; j < count; ++j) {
    uint32_t k = 0;
    while (k < open && !(Dot3(clusters[k].normal, contacts[j].normal) > kClusterCosine)) ++k;
    if (k == open) {
      clusters[open].normal = contacts[j].normal;
      clusters[open].count = 0;
      ++open;
    }
    clusters[k].members[clusters[k].count++] = static_cast<uint8_t>(j);
  }
  return open;
}

float MinOfThree(float a, float b, float c) {
  if (a <= b && a <= c) return a;
  return b < c ? b : c;
}

bool HasNaN(const Vector3& v) { return std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z) || std::isnan(v.w); }

// With lanes that are not negative no term cancels: (1, 2, 3) and (4, 5, 6) give (27, 18, 13).
Vector3 PlusCross(const Vector3& a, const Vector3& b) {
  return {b.z * a.y + a.z * b.y, b.x * a.z + b.z * a.x, b.x * a.y + a.x * b.y, 0.0f};
}

}  // namespace zyn
