#pragma once
// Closed-form contact tests between boxes, spheres, capsules and planes, and the box-box
// steps behind them. Each writes contacts (point, normal from the first shape to the second,
// separation negative when penetrating) and returns how many.
//
//   zyn::ContactHead contacts[4];
//   uint32_t n = zyn::CollideBoxBox(contacts, halfA, halfB, centreA, centreB, turnA, turnB);

#include <cstdint>

#include "engine/collision/geometry/ContactUtilities.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

/// Most contacts a box-box or box-plane test writes.
inline constexpr uint32_t kBoxContacts = 4;

uint32_t CollideSphereSphere(ContactHead* out, const Vector3& centreA, float radiusA, const Vector3& centreB,
                             float radiusB);
uint32_t CollideCapsuleSphere(ContactHead* out, const Vector3& end0, const Vector3& end1, float capsuleRadius,
                              const Vector3& sphereCentre, float sphereRadius);
uint32_t CollideSphereBox(ContactHead* out, const Vector3& sphereCentre, float radius, const Vector3& boxCentre,
                          const Quaternion& boxTurn, const Vector3& halfExtents);
/// Up to four corners of the box face turned towards the plane, those not above it.
uint32_t CollideBoxPlane(ContactHead* out, const Vector3& boxCentre, const Quaternion& boxTurn,
                         const Vector3& halfExtents, const Vector3& planeNormal, float planeOffset);
/// Separating axes over the 15 axes, then face clipping (at most 4 points) or one edge contact.
uint32_t CollideBoxBox(ContactHead* out, const Vector3& halfA, const Vector3& halfB, const Vector3& centreA,
                       const Vector3& centreB, const Quaternion& turnA, const Quaternion& turnB);

/// A unit tangent of the normal; the bitangent is normal x tangent.
Vector3 ContactTangentBasis(const Vector3& normal, Vector3* bitangent);
/// Keeps at most four of the contacts (of the first eight): the extremes along the tangent and
/// the bitangent, in their input order; returns how many remain.
uint32_t ReduceToFourContacts(ContactHead* contacts, uint32_t count, const Vector3& normal);

}  // namespace zyn
