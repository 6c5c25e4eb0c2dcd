#pragma once
// Contact tests of capsules against boxes and capsules, and of spheres and capsules against
// single triangles and whole static meshes, with the swept-sphere tests of body-less moving
// spheres and the sphere-box closest point. Contacts are written as the pair tests write
// them (normal from the first shape to the second) and never beyond the capacity given.

#include <cstdint>

#include "engine/collision/CollisionModel.h"
#include "engine/collision/geometry/ContactUtilities.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

/// Triangle edge flags: edges AB, BC and CA active.
inline constexpr uint8_t kEdgeAB = 0x08;
inline constexpr uint8_t kEdgeBC = 0x10;
inline constexpr uint8_t kEdgeCA = 0x20;

/// Triangles a mesh loop takes at a time.
inline constexpr uint32_t kMeshChunk = 128;

struct Triangle {
  Vector3 a, b, c;
};

/// Closest points of two segments; returns their squared distance.
float SegmentClosestPoints(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2, Vector3* c1,
                           Vector3* c2);

/// Box (first) against capsule: up to 2 contacts from a face, 1 otherwise; normals from the
/// box towards the capsule.
uint32_t CollideBoxCapsule(ContactHead* out, const Vector3& centre, const Quaternion& turn, const Vector3& half,
                           const Vector3& end0, const Vector3& end1, float radius);
/// The contact of a cross axis, in box space: the box edge along axis k (3 x, 4 y, 5 z)
/// through the corner signed like the normal, against the segment's line.
void BoxEdgeSegmentContact(const Vector3& segmentStart, const Vector3& half, ContactHead* out, const Vector3& normal,
                           const Vector3& segmentEnd, float radius, float separation, int axisCode);
/// Capsule (first) against capsule: the contact at the closest points of the two segments,
/// then, where one lies along the other, up to two more at the ends of the stretch they share
/// (never beyond the capacity); every normal is the closest points' one.
uint32_t CollideCapsuleCapsule(ContactHead* out, uint32_t capacity, const Vector3& a0, const Vector3& a1,
                               float radiusA, const Vector3& b0, const Vector3& b1, float radiusB);

/// The normal runs from the triangle's closest point to the sphere centre.
uint32_t CollideSphereTriangle(ContactHead* out, const Vector3& centre, float radius, const Triangle& triangle,
                               uint8_t edges);
uint32_t CollideCapsuleTriangle(ContactHead* out, uint32_t capacity, const Triangle& triangle, const Vector3& end0,
                                const Vector3& end1, float radius, uint8_t edges);
uint32_t CollideCapsuleEdge(ContactHead* out, const Vector3& end0, const Vector3& end1, float radius,
                            const Vector3& edge0, const Vector3& edge1, const Vector3& fallbackNormal);

/// The mesh loop: the triangles of the item in the box (taken 128 at a time), each given with
/// its own edge flags and its corners relative to the offset to test(out, room, triangle,
/// edges) -> contacts, until the capacity is reached; features get the triangle indices and
/// points the offset back.
template <typename TestTriangle>
uint32_t CollideMeshTriangles(ContactHead* out, uint32_t capacity, const StaticCollisionItem& mesh, const Aabb& box,
                              uint8_t layerMask, const TestTriangle& test) {
  uint32_t written = 0;
  uint32_t triangles[kMeshChunk];
  for (uint32_t taken = 0; written < capacity;) {
    const uint32_t count = StaticCollisionItem::QueryTriangles(mesh, triangles, kMeshChunk, box, layerMask, taken);
    for (uint32_t i = 0; i < count && written < capacity; ++i) {
      Vector3 corners[3];
      StaticCollisionItem::GetTriangle(mesh, corners, triangles[i]);
      const uint8_t edges = mesh.model->triangles.Get()[triangles[i]].flags;
      const uint32_t found = test(out + written, capacity - written, Triangle{corners[0], corners[1], corners[2]}, edges);
      for (uint32_t j = written; j < written + found; ++j) {
        out[j].feature = triangles[i];
        out[j].point = {out[j].point.x + mesh.offset.x, out[j].point.y + mesh.offset.y, out[j].point.z + mesh.offset.z,
                        out[j].point.w};
      }
      written += found;
    }
    if (count < kMeshChunk) break;
    taken += count;
  }
  return written;
}

/// Sphere and capsule against every triangle of the mesh in their box.
uint32_t CollideSphereMesh(ContactHead* out, uint32_t capacity, const Vector3& centre, float radius,
                           const StaticCollisionItem& mesh, uint8_t layerMask);
uint32_t CollideCapsuleMesh(ContactHead* out, uint32_t capacity, const Vector3& end0, const Vector3& end1,
                            float radius, const StaticCollisionItem& mesh, uint8_t layerMask);

/// 0 miss, 1 hit (time and normal updated), 2 the sphere starts touching an edge.
int32_t SweepSphereTriangle(float* time, Vector3* normal, const Vector3& centre, float radius, const Vector3& movement,
                            const Triangle& triangle);
int32_t SweepSphereBox(float* time, Vector3* normal, const Vector3& centre, float radius, const Vector3& movement,
                       const Vector3& boxCentre, const Quaternion& turn, const Vector3& half);
/// The box point nearest the centre and the normal of the faces it lies on ((1, 0, 0) when
/// the centre is inside); returns the squared distance.
float SphereBoxClosestPoint(Vector3* point, Vector3* normal, const Vector3& centre, const Vector3& boxCentre,
                            const Quaternion& turn, const Vector3& half);

}  // namespace zyn
