/*
 * Picks and runs the contact test for two geometry entries by their types. CollideShapePair looks
 * up the ordered pair in a table, calls the test with the arguments in the order it expects, and
 * turns the normals round if it had to swap them. The small adapters unpack entry fields into the
 * closed-form tests, and convex shapes go through CollideConvexGeoms, which the mesh test shares.
 * Contacts follow one convention throughout: the normal runs from the first shape to the second,
 * and the separation is negative when penetrating.
 */
#include "engine/collision/geometry/ShapePairTable.h"

#include <algorithm>
#include <memory>

#include "engine/collision/geometry/CapsuleMeshTests.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/CollisionModel.h"
#include "engine/collision/geometry/Geom.h"
#include "engine/collision/geometry/Mpr.h"
#include "engine/collision/geometry/PairTests.h"
#include "engine/collision/geometry/VectorOps.h"

namespace zyn {
namespace {

constexpr float kConvexPairTolerance = 0.001f;
constexpr int32_t kConvexPairIterations = 20;
/// The layers a convex-mesh test sees.
constexpr uint8_t kMeshLayers = 15;

// Builds the entry's placement with the rotation in the upper rows and the translation in row 3,
// the row CollideConvexMesh later shifts.
Matrix PoseOf(const CollisionGeomEntry& entry) {
  Matrix pose;
  pose.FromQuaternion(entry.orientation);
  pose.m[3][0] = entry.position.x;
  pose.m[3][1] = entry.position.y;
  pose.m[3][2] = entry.position.z;
  return pose;
}

/// Copies at most `capacity` of the `count` contacts a fixed-size test wrote.
uint32_t Bounded(ContactHead* out, uint32_t capacity, const ContactHead* found, uint32_t count) {
  // Contacts beyond the capacity are dropped from the end, in the order the test wrote them.
  const uint32_t written = std::min(capacity, count);
  for (uint32_t i = 0; i < written; ++i) out[i] = found[i];
  return written;
}

// Box entries hold full edge lengths; the tests take half extents, so a size of (2, 4, 6) becomes
// (1, 2, 3).
Vector3 HalfOf(const CollisionGeomEntry& box) { return vec::Scale(box.size, 0.5f); }

// A plane entry reuses its size: x, y and z are the normal and w is the offset along it.
Vector3 PlaneNormalOf(const CollisionGeomEntry& plane) { return vec::Make(plane.size.x, plane.size.y, plane.size.z); }

/// A capsule's end points: centre -/+ its turned half length.
void CapsuleEnds(const CollisionGeomEntry& capsule, Vector3* end0, Vector3* end1) {
  // The length covers the axis alone, with the radius passed separately to the tests. A length of
  // 4 gives end points 2 from the centre.
  const Vector3 half = QuaternionRotate(capsule.orientation, vec::Make(0, 0, capsule.length * 0.5f));
  *end0 = vec::Sub(capsule.position, half);
  *end1 = vec::Add(capsule.position, half);
}

uint32_t BoxBox(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& a, const CollisionGeomEntry& b) {
  // CollideBoxBox takes no capacity and may write kBoxContacts contacts, so it fills a local array
  // first. The call is an argument of Bounded, so the array is filled before Bounded copies from
  // it.
  ContactHead found[kBoxContacts];
  return Bounded(out, capacity, found,
                 CollideBoxBox(found, HalfOf(a), HalfOf(b), a.position, b.position, a.orientation, b.orientation));
}

uint32_t BoxPlane(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& box, const CollisionGeomEntry& plane) {
  ContactHead found[kBoxContacts];
  return Bounded(out, capacity, found,
                 CollideBoxPlane(found, box.position, box.orientation, HalfOf(box), PlaneNormalOf(plane), plane.size.w));
}

// Takes the sphere first, so the table marks the box-sphere order as swapped.
uint32_t SphereBox(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& sphere,
                   const CollisionGeomEntry& box) {
  // The test below writes straight into the caller's array and knows no capacity, so zero room has
  // to be refused here.
  if (capacity == 0) return 0;
  return CollideSphereBox(out, sphere.position, sphere.radius, box.position, box.orientation, HalfOf(box));
}

uint32_t CapsuleSphere(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& capsule,
                       const CollisionGeomEntry& sphere) {
  if (capacity == 0) return 0;
  Vector3 end0, end1;
  CapsuleEnds(capsule, &end0, &end1);
  return CollideCapsuleSphere(out, end0, end1, capsule.radius, sphere.position, sphere.radius);
}

uint32_t BoxCapsule(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& box,
                    const CollisionGeomEntry& capsule) {
  Vector3 end0, end1;
  CapsuleEnds(capsule, &end0, &end1);
  ContactHead found[2];
  return Bounded(out, capacity, found,
                 CollideBoxCapsule(found, box.position, box.orientation, HalfOf(box), end0, end1, capsule.radius));
}

uint32_t CapsuleCapsule(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& a,
                        const CollisionGeomEntry& b) {
  Vector3 a0, a1, b0, b1;
  CapsuleEnds(a, &a0, &a1);
  CapsuleEnds(b, &b0, &b1);
  // This test receives the capacity itself, so it needs no local array.
  return CollideCapsuleCapsule(out, capacity, a0, a1, a.radius, b0, b1, b.radius);
}

uint32_t SphereSphere(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& a, const CollisionGeomEntry& b) {
  if (capacity == 0) return 0;
  return CollideSphereSphere(out, a.position, a.radius, b.position, b.radius);
}

/// The convex entry against another entry's primitive built as a temporary geometry.
uint32_t ConvexAgainst(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& convex,
                       const CollisionGeomEntry& other) {
  // A convex entry may carry no geometry, which counts as no contact.
  if (capacity == 0 || convex.geometry == nullptr) return 0;
  const PlacedGeom a(*convex.geometry, PoseOf(convex));
  // Owns a primitive built for this call. It is declared outside the branch because shape and the
  // placed geometry below still use it after the branch ends.
  std::unique_ptr<Geom> temporary;
  const Geom* shape = nullptr;
  Matrix pose;
  if (other.type == kEntryConvex) {
    shape = other.geometry;
    pose = PoseOf(other);
  } else {
    temporary = other.CreateGeom();
    shape = temporary.get();
    // The identity adds no placement, so the entry's position and orientation have to be in the
    // geometry CreateGeom returns already.
    pose.SetIdentity();
  }
  // Covers both a second convex entry without geometry and a CreateGeom that gave nothing.
  if (shape == nullptr) return 0;
  const PlacedGeom b(*shape, pose);
  if (!CollideConvexGeoms(&out->normal, &out->point, &out->separation, a, b, kConvexPairTolerance,
                          kConvexPairIterations)) {
    return 0;
  }
  return 1;
}

// Compares the convex's farthest points along and against the plane normal, and yields one contact
// at the deepest one.
uint32_t ConvexPlane(ContactHead* out, uint32_t capacity, const CollisionGeomEntry& convex,
                     const CollisionGeomEntry& plane) {
  if (capacity == 0 || convex.geometry == nullptr) return 0;
  const PlacedGeom shape(*convex.geometry, PoseOf(convex));
  const Vector3 n = PlaneNormalOf(plane);
  const Vector3 high = shape.Support(n), deepest = shape.Support(vec::Neg(n));
  const float above = Dot3(n, high) - plane.size.w, below = Dot3(n, deepest) - plane.size.w;
  // The signs differ only when the shape straddles the plane. A shape just touching it, or wholly
  // on either side, gives no contact.
  if (!(above * below < 0.0f)) return 0;
  // The stored normal points away from the plane, while the contact normal must run from the
  // convex to the plane.
  out->normal = vec::Neg(n);
  out->separation = below;
  // Halfway between the deepest point and the plane. With normal (0, 0, 1), offset 0 and a shape
  // from z -0.2 to 1.8, the separation is -0.2 and the point lies at z = -0.2 + 0.1 = -0.1.
  out->point = vec::Sub(deepest, vec::Scale(n, below * 0.5f));
  return 1;
}

}  // namespace

// Runs two penetration queries: the first, with no direction given, finds the normal and the
// point; the second measures the depth along that normal. On false, the outputs are left
// untouched.
bool CollideConvexGeoms(Vector3* normal, Vector3* point, float* separation, const PlacedGeom& a, const PlacedGeom& b,
                        float tolerance, int32_t iterations) {
  MprContact first;
  // Stricter than the second query: any outcome but kContact ends the test, since the normal and
  // point come from here.
  if (MprPenetration(a, b, nullptr, tolerance, iterations, &first) != MprOutcome::kContact) return false;
  *normal = first.normal;
  *point = vec::Scale(vec::Add(first.pointA, first.pointB), 0.5f);
  // If the second query finds no contact, the first depth stands in, so a separation is still
  // written.
  MprContact second;
  *separation = MprPenetration(a, b, &first.normal, tolerance, iterations, &second) != MprOutcome::kNoContact
                    ? second.depth
                    : first.depth;
  return true;
}

uint32_t CollideConvexMesh(ContactHead* out, uint32_t capacity, const StaticCollisionItem& mesh, const Geom& geometry,
                           const Matrix& pose, const Aabb& queryBox) {
  // Triangles come relative to the mesh's offset: the geometry is carried there too.
  Matrix relative = pose;
  // With a mesh offset of (100, 0, 0), a geometry at x 103 is tested at x 3. Only the translation
  // changes, so normals keep their directions.
  relative.m[3][0] -= mesh.offset.x;
  relative.m[3][1] -= mesh.offset.y;
  relative.m[3][2] -= mesh.offset.z;
  const PlacedGeom shape(geometry, relative);
  return CollideMeshTriangles(out, capacity, mesh, queryBox, kMeshLayers,
                              [&shape](ContactHead* contact, uint32_t, const Triangle& t, uint8_t) -> uint32_t {
                                // The triangle becomes a temporary geometry for one test and
                                // yields at most one contact. The shape goes first, so the normal
                                // runs from the geometry to the mesh.
                                const GeomTriangle triangle(t.a, t.b, t.c);
                                return CollideConvexGeoms(&contact->normal, &contact->point, &contact->separation,
                                                          shape, PlacedGeom(triangle), kConvexPairTolerance,
                                                          kConvexPairIterations)
                                           ? 1
                                           : 0;
                              });
}

// Fills the empty slots of the table and leaves those that already hold a test, so a caller can
// install its own tests beforehand.
void FillShapePairTable(ShapePairTable* table) {
  // Each row gives the pair as looked up, the test, and whether that test wants the two entries
  // the other way round. Both orders of a mixed pair need a row. Plane against plane has none, so
  // unless a caller set that slot its test stays null.
  const struct {
    uint32_t first, second;
    ShapePairEntry entry;
  } fills[] = {
      {kEntryBox, kEntryBox, {&BoxBox, false}},
      {kEntryBox, kEntryCapsule, {&BoxCapsule, false}},
      {kEntryBox, kEntryPlane, {&BoxPlane, false}},
      {kEntryBox, kEntrySphere, {&SphereBox, true}},
      {kEntryBox, kEntryConvex, {&ConvexAgainst, true}},
      {kEntryCapsule, kEntryBox, {&BoxCapsule, true}},
      {kEntryCapsule, kEntryCapsule, {&CapsuleCapsule, false}},
      {kEntryCapsule, kEntryPlane, {&CollideCapsulePlane, false}},
      {kEntryCapsule, kEntrySphere, {&CapsuleSphere, false}},
      {kEntryCapsule, kEntryConvex, {&ConvexAgainst, true}},
      {kEntryPlane, kEntryBox, {&BoxPlane, true}},
      {kEntryPlane, kEntryCapsule, {&CollideCapsulePlane, true}},
      {kEntryPlane, kEntrySphere, {&CollideSpherePlane, true}},
      {kEntryPlane, kEntryConvex, {&ConvexPlane, true}},
      {kEntrySphere, kEntryBox, {&SphereBox, false}},
      {kEntrySphere, kEntryCapsule, {&CapsuleSphere, true}},
      {kEntrySphere, kEntryPlane, {&CollideSpherePlane, false}},
      {kEntrySphere, kEntrySphere, {&SphereSphere, false}},
      {kEntrySphere, kEntryConvex, {&ConvexAgainst, true}},
      {kEntryConvex, kEntryBox, {&ConvexAgainst, false}},
      {kEntryConvex, kEntryCapsule, {&ConvexAgainst, false}},
      {kEntryConvex, kEntryPlane, {&ConvexPlane, false}},
      {kEntryConvex, kEntrySphere, {&ConvexAgainst, false}},
      {kEntryConvex, kEntryConvex, {&ConvexAgainst, false}},
  };
  for (const auto& fill : fills) {
    // Rows are indexed by the first type and columns by the second, which has to agree with the
    // lookup through At.
    ShapePairEntry& entry = table->entries[fill.first * kShapeKinds + fill.second];
    if (entry.test == nullptr) entry = fill.entry;
  }
}

// The table is built on the first call and shared from then on; the language guarantees that a
// local static is initialised once, even with several threads calling.
const ShapePairTable& GetShapePairTable() {
  static const ShapePairTable table = [] {
    // Value-initialised so that the test pointers start null, which is how the fill recognises a
    // free slot.
    ShapePairTable filled{};
    FillShapePairTable(&filled);
    return filled;
  }();
  return table;
}

uint32_t CollideShapePair(const ShapePairTable& table, ContactHead* out, uint32_t capacity,
                          const CollisionGeomEntry& first, const CollisionGeomEntry& second) {
  // The types index the table, so they are checked before the lookup. An unknown type gives no
  // contacts, as does a pair without a test.
  if (first.type >= kShapeKinds || second.type >= kShapeKinds) return 0;
  const ShapePairEntry& entry = table.At(first.type, second.type);
  if (entry.test == nullptr) return 0;
  if (!entry.swap) return entry.test(out, capacity, first, second);
  const uint32_t count = entry.test(out, capacity, second, first);
  // The test saw the second entry first, so its normals run the wrong way for the caller. For a
  // box under a sphere, SphereBox gives (0, 0, -1), which becomes (0, 0, 1), from box to sphere.
  // Points and separations do not depend on the order.
  for (uint32_t i = 0; i < count; ++i) out[i].normal = vec::Neg(out[i].normal);
  return count;
}

}  // namespace zyn
