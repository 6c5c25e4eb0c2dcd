#pragma once
// A box against a triangle, and against the triangles of a static mesh: separating axes over
// the triangle normal, the box faces and the edge crossings, then contacts from the triangle
// clipped by the chosen box face, or from the box face most opposed to the triangle clipped
// to the prism over the triangle. Normals run from the triangle towards the box; the
// triangle's edge flags (CapsuleMeshTests.h) keep contacts off inactive edges.

#include <cstdint>

#include "engine/collision/geometry/CapsuleMeshTests.h"

namespace zyn {

/// The box-triangle test's state in box space.
struct BoxTriangleFrame {
  Vector3 corners[3];
  Vector3 normal;  ///< the contact normal, from the triangle towards the box
  Vector3 half;
};

/// Clips the triangle by the box face on axis code 2 (x), 3 (y) or 4 (z) turned towards it;
/// contacts in box space.
uint32_t ClipTriangleToBoxFace(ContactHead* out, uint32_t capacity, int axisCode, uint8_t edges,
                               const BoxTriangleFrame& frame);

uint32_t CollideBoxTriangle(ContactHead* out, uint32_t capacity, const Vector3& centre, const Quaternion& turn,
                            const Vector3& half, const Triangle& triangle, uint8_t edges);

/// Every triangle of the mesh in the box's bounds (taken 128 at a time).
uint32_t CollideBoxMesh(ContactHead* out, uint32_t capacity, const Vector3& centre, const Quaternion& turn,
                        const Vector3& half, const Aabb& bounds, const StaticCollisionItem& mesh, uint8_t layerMask);

}  // namespace zyn
