/*
 * Computes contacts directly for pairs of spheres, capsules, boxes and planes, without the
 * iterative portal search. Each test writes its contacts to the caller's array and returns how
 * many, zero meaning no contact; normals point from the first shape to the second, and separation
 * is negative where they overlap. The capsule test reduces to the sphere test, while the box pair
 * first picks an axis of least overlap and then either clips one face against the other or joins
 * two edges. Box faces may also report contacts across a small positive gap, up to a margin taken
 * from the box sizes.
 */
#include "engine/collision/geometry/PairTests.h"

#include <cmath>
#include <initializer_list>

#include "engine/collision/geometry/ClosestPointOnSegment.h"
#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Matrix.h"

namespace zyn {
namespace {

/// Components all strictly inside this are a zero difference.
constexpr float kNearZero = 6.1035156e-05f;
/// The single-precision epsilon, for the edge axes.
constexpr float kEdgeEpsilon = 1.1920929e-07f;
/// An edge axis must beat the chosen face by this factor.
constexpr float kEdgePreference = 1.5f;
/// Points a face clip can leave: four corners cut by four planes.
constexpr uint32_t kClipPoints = 8;

bool NearZero(const Vector3& v) {
  return std::fabs(v.x) < kNearZero && std::fabs(v.y) < kNearZero && std::fabs(v.z) < kNearZero;
}

// Coinciding points have no direction between them, so the x axis stands in and the normal stays
// usable.
Vector3 NormalOrX(const Vector3& d) { return NearZero(d) ? vec::Make(1, 0, 0) : vec::FastNormalized(d); }

// The conjugate undoes the rotation only for a unit quaternion, so turn must be normalised.
Vector3 ToLocal(const Quaternion& turn, const Vector3& v) {
  Quaternion back;
  QuaternionConjugate(&back, turn);
  return QuaternionRotate(back, v);
}

// Zero counts as positive, so scaling an axis by this never wipes it out.
float PairSignOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

/// A box's frame: centre, axes (rows) and half extents.
struct BoxFrame {
  Vector3 centre;
  Vector3 axis[3];
  float half[3];

  BoxFrame(const Vector3& c, const Quaternion& turn, const Vector3& h) : centre(c) {
    Matrix m;
    m.FromQuaternion(turn);
    for (int i = 0; i < 3; ++i) {
      // Row i of the matrix is the box's local axis i in world space; ToWorld and InFrame both
      // depend on this layout.
      axis[i] = {m.m[i][0], m.m[i][1], m.m[i][2], 0.0f};
      half[i] = vec::Lane(h, i);
    }
  }
  Vector3 ToWorld(const Vector3& local) const {
    Vector3 p = centre;
    for (int i = 0; i < 3; ++i) p = vec::Add(p, vec::Scale(axis[i], vec::Lane(local, i)));
    return p;
  }
  Vector3 Half() const { return vec::Make(half[0], half[1], half[2]); }
  // Rotates only, for directions. Unlike ToWorld it leaves the centre out.
  Vector3 InFrame(const Vector3& v) const { return vec::Make(Dot3(v, axis[0]), Dot3(v, axis[1]), Dot3(v, axis[2])); }
};

/// The chosen axis of a box-box test.
struct SeparatingAxis {
  // 1 to 3 are A's faces, 4 to 6 are B's faces, and 7 + 3 * i + j is A's edge i against B's edge
  // j. Zero means nothing is chosen yet.
  int code;
  float separation;
  Vector3 normal;  ///< from A towards B
};

uint32_t FaceContacts(ContactHead* out, const BoxFrame& a, const BoxFrame& b, const SeparatingAxis& chosen) {
  const bool onA = chosen.code <= 3;
  const BoxFrame& reference = onA ? a : b;
  const BoxFrame& incident = onA ? b : a;
  // Codes 1 to 6 fold onto axes 0 to 2: code 5, B's second face axis, gives 4 % 3 = 1.
  const int axis = (chosen.code - 1) % 3;
  // Must point out of the reference box towards the incident one, so it is reversed when B is the
  // reference.
  const Vector3 referenceNormal = onA ? chosen.normal : vec::Neg(chosen.normal);
  const Vector3 incidentDirection = incident.InFrame(referenceNormal);
  // The incident face is taken on the axis most nearly parallel to the reference normal.
  const int incidentAxis = vec::LargestLane(vec::Abs(incidentDirection));
  const float margin = NearContactMargin(vec::FMin(vec::SmallerLaneAcross(reference.Half(), axis),
                                                   vec::SmallerLaneAcross(incident.Half(), incidentAxis)));
  BoxFace face;
  const Aabb incidentBox{vec::Make(-incident.half[0], -incident.half[1], -incident.half[2]),
                         vec::Make(incident.half[0], incident.half[1], incident.half[2])};
  BoxIncidentFace(&face, incidentBox, incidentDirection);
  Vector3 polygon[kClipPoints], clipped[kClipPoints];
  for (int i = 0; i < 4; ++i) polygon[i] = incident.ToWorld(face.corners[i]);
  uint32_t count = 4;
  for (int side = 1; side <= 2; ++side) {
    const int k = (axis + side) % 3;
    const float along = Dot3(reference.axis[k], reference.centre);
    for (const float sign : {1.0f, -1.0f}) {
      const Vector3 planeNormal = vec::Scale(reference.axis[k], sign);
      // The side planes bound the reference face. With its centre at 3 along the axis and half
      // extent 1, the offsets are 3 + 1 = 4 and -3 + 1 = -2, which bound the span from 2 to 4.
      count = ClipPolygon(clipped, polygon, count, planeNormal, sign * along + reference.half[k]);
      if (count == 0) return 0;
      for (uint32_t i = 0; i < count; ++i) polygon[i] = clipped[i];
    }
  }
  const float faceOffset = Dot3(referenceNormal, reference.centre) + reference.half[axis];
  ContactHead found[kClipPoints];
  uint32_t written = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const float separation = Dot3(referenceNormal, polygon[i]) - faceOffset;
    // Clipped corners above the reference face are kept up to the margin, so a small gap still
    // yields contacts.
    if (separation > margin) continue;
    // The point is dropped onto the reference face, but the normal stored is the chosen one, which
    // runs from A to B whichever box is the reference.
    found[written++] = {vec::Sub(polygon[i], vec::Scale(referenceNormal, separation)), chosen.normal, separation, 0};
  }
  // Clipping can leave eight points, so they are gathered locally and out receives only the
  // reduced set.
  written = ReduceToFourContacts(found, written, chosen.normal);
  for (uint32_t i = 0; i < written; ++i) out[i] = found[i];
  return written;
}

uint32_t EdgeContact(ContactHead* out, const BoxFrame& a, const BoxFrame& b, const SeparatingAxis& chosen) {
  // Reverses the code's packing: code 12 gives i = 1 and j = 2.
  const int i = (chosen.code - 7) / 3, j = (chosen.code - 7) % 3;
  Vector3 onA = a.centre, onB = b.centre;
  for (int k = 0; k < 3; ++k) {
    // Steps from the centre to the middle of the edge facing the other box, leaving out the edge's
    // own axis. B uses the opposite sign because the normal points away from A, towards B.
    if (k != i) onA = vec::Add(onA, vec::Scale(a.axis[k], PairSignOf(Dot3(chosen.normal, a.axis[k])) * a.half[k]));
    if (k != j) onB = vec::Add(onB, vec::Scale(b.axis[k], -PairSignOf(Dot3(chosen.normal, b.axis[k])) * b.half[k]));
  }
  out[0] = {ClosestLinesMidpoint(onA, a.axis[i], onB, b.axis[j]), chosen.normal, chosen.separation, 0};
  return 1;
}

float SmallestLane(const Vector3& v) { return vec::FMin(v.x, vec::FMin(v.y, v.z)); }

/// Whether an edge axis of unnormalised separation `edge` replaces the choice, whose
/// separation scaled by the edge axis's length is `scaledChoice`: it must beat it by the
/// preference factor, less deep where they overlap, farther apart where they do not.
bool EdgeBeatsChoice(float scaledChoice, float edge) {
  // With an axis of length 1 and a choice at -0.2, an edge at -0.1 wins since -0.2 < -0.15, while
  // one at -0.15 loses since -0.2 is not below -0.225.
  return scaledChoice <= 0.0f ? scaledChoice < kEdgePreference * edge : kEdgePreference * scaledChoice < edge;
}

}  // namespace

uint32_t CollideSphereSphere(ContactHead* out, const Vector3& centreA, float radiusA, const Vector3& centreB,
                             float radiusB) {
  const Vector3 d = vec::Sub(centreB, centreA);
  const float reach = radiusA + radiusB;
  const float squared = d.LengthSquared();
  // Compares squares so that a miss costs no square root. Spheres that just touch pass as a
  // contact of zero separation.
  if (squared > reach * reach) return 0;
  const float distance = std::sqrt(squared);
  const Vector3 normal = NormalOrX(d);
  out->normal = normal;
  out->separation = distance - reach;
  // Halfway between the two surfaces along the normal. Radii 2 and 1 at distance 2.5 put them at 2
  // and 1.5, and (2 + 2.5 - 1) / 2 = 1.75.
  out->point = vec::Add(centreA, vec::Scale(normal, (radiusA + distance - radiusB) * 0.5f));
  return 1;
}

uint32_t CollideCapsuleSphere(ContactHead* out, const Vector3& end0, const Vector3& end1, float capsuleRadius,
                              const Vector3& sphereCentre, float sphereRadius) {
  float along;
  Vector3 closest;
  ClosestPointOnSegment(&along, &closest, sphereCentre, end0, end1);
  // The capsule acts as a sphere of its own radius at the point of its axis nearest the sphere, so
  // the normal runs from capsule to sphere.
  return CollideSphereSphere(out, closest, capsuleRadius, sphereCentre, sphereRadius);
}

uint32_t CollideSphereBox(ContactHead* out, const Vector3& sphereCentre, float radius, const Vector3& boxCentre,
                          const Quaternion& boxTurn, const Vector3& halfExtents) {
  const Vector3 d = ToLocal(boxTurn, vec::Sub(sphereCentre, boxCentre));
  // Clamping the centre in the box's frame gives the nearest box point. A centre inside is left
  // unchanged, which makes delta zero.
  const Vector3 k = vec::Make(vec::FMax(-halfExtents.x, vec::FMin(halfExtents.x, d.x)),
                              vec::FMax(-halfExtents.y, vec::FMin(halfExtents.y, d.y)),
                              vec::FMax(-halfExtents.z, vec::FMin(halfExtents.z, d.z)));
  const Vector3 delta = vec::Sub(k, d);
  const float squared = delta.LengthSquared();
  if (squared > radius * radius) return 0;
  // Outside, delta gives the normal. A centre inside the box, or within a hair of its surface, has
  // no dependable delta and goes on to the face search below.
  if (!NearZero(delta)) {
    out->normal = vec::FastNormalized(QuaternionRotate(boxTurn, delta));
    out->separation = std::sqrt(squared) - radius;
    out->point = vec::Add(boxCentre, QuaternionRotate(boxTurn, k));
    return 1;
  }
  int axis = 0;
  float nearest = halfExtents.x - std::fabs(d.x);
  for (int i = 1; i < 3; ++i) {
    const float distance = vec::Lane(halfExtents, i) - std::fabs(vec::Lane(d, i));
    // The strict comparison lets the lower axis win a tie, for instance at the box's centre when
    // the extents are equal.
    if (distance < nearest) {
      nearest = distance;
      axis = i;
    }
  }
  Vector3 local{};
  // The normal points from the sphere into the box, opposite to the nearest way out. With half
  // extents (1, 2, 3) and a centre at (0.75, 0, 0), it is local -x and the separation is -radius -
  // 0.25.
  vec::SetLane(&local, axis, -PairSignOf(vec::Lane(d, axis)));
  out->normal = QuaternionRotate(boxTurn, local);
  out->separation = -radius - nearest;
  out->point = sphereCentre;
  return 1;
}

uint32_t CollideBoxPlane(ContactHead* out, const Vector3& boxCentre, const Quaternion& boxTurn,
                         const Vector3& halfExtents, const Vector3& planeNormal, float planeOffset) {
  const Vector3 n = ToLocal(boxTurn, planeNormal);
  const int axis = vec::LargestLane(vec::Abs(n));
  // s picks the face turned against the plane normal. An unturned box of half height 1 at height
  // 0.9 over a ground plane at 0 gets its bottom corners, each at separation -0.1.
  const float s = vec::Lane(n, axis) >= 0.0f ? 1.0f : -1.0f;
  const int u = (axis + 1) % 3, v = (axis + 2) % 3;
  const float margin = NearContactMargin(vec::SmallerLaneAcross(halfExtents, axis));
  const float loop[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  uint32_t written = 0;
  for (const auto& corner : loop) {
    Vector3 local{};
    vec::SetLane(&local, axis, -s * vec::Lane(halfExtents, axis));
    vec::SetLane(&local, u, corner[0] * vec::Lane(halfExtents, u));
    vec::SetLane(&local, v, corner[1] * vec::Lane(halfExtents, v));
    const Vector3 world = vec::Add(boxCentre, QuaternionRotate(boxTurn, local));
    const float separation = Dot3(planeNormal, world) - planeOffset;
    // Corners are judged one by one, so a tilted box may give fewer than four contacts. The
    // caller's array must have room for four.
    if (separation > margin) continue;
    out[written++] = {world, vec::Neg(planeNormal), separation, 0};
  }
  return written;
}

uint32_t CollideBoxBox(ContactHead* out, const Vector3& halfA, const Vector3& halfB, const Vector3& centreA,
                       const Vector3& centreB, const Quaternion& turnA, const Quaternion& turnB) {
  const BoxFrame a(centreA, turnA, halfA), b(centreB, turnB, halfB);
  // Faces a little apart still meet: their corners become contacts that the rows let close
  // the gap within the step and no further. Without them boxes set down a hair apart all
  // fall freely, each coming to rest one step after the one below, and the top of a stack
  // lands as if dropped from many times its height.
  const float reach = NearContactMargin(vec::FMin(SmallestLane(halfA), SmallestLane(halfB)));
  const Vector3 d = vec::Sub(centreB, centreA);
  float dA[3], dB[3], r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i) {
    // Centre offset and relative axes are worked out once, in both frames, for all the axis tests
    // below.
    dA[i] = Dot3(d, a.axis[i]);
    dB[i] = Dot3(d, b.axis[i]);
    for (int j = 0; j < 3; ++j) {
      r[i][j] = Dot3(a.axis[i], b.axis[j]);
      absR[i][j] = std::fabs(r[i][j]);
    }
  }
  SeparatingAxis chosen{0, -kMaxFloat, {}};
  for (int i = 0; i < 3; ++i) {
    // Centre distance along the axis minus both boxes' extents along it: aligned boxes of half
    // extent 1 with centres 1.5 apart give 1.5 - 1 - 1 = -0.5. The largest separation is the least
    // overlap.
    const float s = std::fabs(dA[i]) - a.half[i] - (absR[i][0] * b.half[0] + absR[i][1] * b.half[1] +
                                                    absR[i][2] * b.half[2]);
    if (s > reach) return 0;
    // The first axis is taken unconditionally, so a face is in place before any edge is compared.
    if (chosen.code == 0 || s > chosen.separation) chosen = {1 + i, s, vec::Scale(a.axis[i], PairSignOf(dA[i]))};
  }
  for (int j = 0; j < 3; ++j) {
    const float s = std::fabs(dB[j]) - b.half[j] - (absR[0][j] * a.half[0] + absR[1][j] * a.half[1] +
                                                    absR[2][j] * a.half[2]);
    if (s > reach) return 0;
    // A strict comparison, so A's face keeps a tie with B's.
    if (s > chosen.separation) chosen = {4 + j, s, vec::Scale(b.axis[j], PairSignOf(dB[j]))};
  }
  float edgeSeparation[3][3];
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
      const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
      // The centre offset along the cross product of the two edges, minus both extents, and not
      // divided by the cross product's length. That length is at most 1, so a positive value here
      // can only understate the true gap.
      edgeSeparation[i][j] = std::fabs(dA[i2] * r[i1][j] - dA[i1] * r[i2][j]) - (ra + rb);
      // Nearly parallel edges leave values close to zero; the small term scaled by size keeps
      // their rounding error from counting as a gap.
      if (edgeSeparation[i][j] > (a.half[i] + b.half[i]) * kEdgeEpsilon + reach) return 0;
    }
  }
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      const Vector3 axis = Cross(a.axis[i], b.axis[j]);
      const float length = std::sqrt(axis.LengthSquared());
      // Parallel edges give no axis, and the divisions by length below would fail.
      if (!(length > kEdgeEpsilon)) continue;
      // An accepted edge becomes the choice, so a later edge must beat it by the same factor.
      if (!EdgeBeatsChoice(length * chosen.separation, edgeSeparation[i][j])) continue;
      chosen = {7 + 3 * i + j, edgeSeparation[i][j] / length,
                vec::Scale(axis, PairSignOf(Dot3(d, axis)) / length)};
    }
  }
  // Edges apart touch nowhere that a face could rest on: only faces meet across a gap.
  if (chosen.code > 6 && chosen.separation > 0.0f) return 0;
  return chosen.code <= 6 ? FaceContacts(out, a, b, chosen) : EdgeContact(out, a, b, chosen);
}

Vector3 ContactTangentBasis(const Vector3& n, Vector3* bitangent) {
  Vector3 tangent;
  // Each branch builds a vector perpendicular to n from a component known to be large: if neither
  // z nor y exceeds 0.5 in a unit n, x is at least about 0.7. The vector therefore cannot vanish
  // before it is normalised; (0, 0, 1) gives (2, 1, 0).
  if (std::fabs(n.z) > 0.5f) {
    tangent = vec::Make(2 * n.z, n.z, -(n.y + 2 * n.x));
  } else if (std::fabs(n.y) > 0.5f) {
    tangent = vec::Make(n.y, -(2 * n.z + n.x), 2 * n.y);
  } else {
    tangent = vec::Make(-(2 * n.y + n.z), 2 * n.x, n.x);
  }
  tangent = vec::FastNormalized(tangent);
  *bitangent = Cross(n, tangent);
  return tangent;
}

uint32_t ReduceToFourContacts(ContactHead* contacts, uint32_t count, const Vector3& normal) {
  if (count <= kBoxContacts) return count;
  // keep has room for kClipPoints entries, so contacts past that number are dropped.
  if (count > kClipPoints) count = kClipPoints;
  Vector3 bitangent;
  const Vector3 tangent = ContactTangentBasis(normal, &bitangent);
  bool keep[kClipPoints] = {};
  for (const Vector3& direction : {tangent, bitangent}) {
    uint32_t low = 0, high = 0;
    for (uint32_t i = 1; i < count; ++i) {
      const float p = Dot3(contacts[i].point, direction);
      // Keeps the outermost contacts along two perpendicular directions in the contact plane,
      // which preserves the spread of the patch. One contact can be extreme in both, so fewer than
      // four may remain.
      if (p < Dot3(contacts[low].point, direction)) low = i;
      if (p > Dot3(contacts[high].point, direction)) high = i;
    }
    keep[low] = keep[high] = true;
  }
  uint32_t written = 0;
  for (uint32_t i = 0; i < count; ++i) {
    // Compacts in place and in order; written never runs ahead of i, so no unread contact is
    // overwritten.
    if (keep[i]) contacts[written++] = contacts[i];
  }
  return written;
}

}  // namespace zyn
