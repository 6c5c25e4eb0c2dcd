#pragma once
// The physics bodies a hooked grapple rope is made of: the anchor ball-jointed to what the hook
// hit, a welded bend body at each corner the rope wraps around, and the heavy planar body that
// keeps the player in a plane. All live in the game's physics world.
//
//   zyn::CreateRopeAnchorBody(rope, hooked, hitPoint, direction);
//   zyn::CreateBendBody(rope, bend, corner, direction, wrapped);
//   zyn::CreatePlanarConstraintBody(rope, point, normal);

#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;
class PhysicsJoint;
struct GrappleRope;
struct RopeBend;

/// The anchor and bend bodies: a frictionless sphere of this radius and mass.
inline constexpr float kRopeBodyRadius = 1.5f;
inline constexpr float kRopeBodyMass = 5.0f;
inline constexpr float kRopeBodyDamping = 0.02f;
/// The planar body: a box of these half extents and mass.
inline constexpr Vector3 kPlanarBodyExtents = {50.0f, 50.0f, 10.0f, 0.0f};
inline constexpr float kPlanarBodyMass = 50000.0f;
inline constexpr float kPlanarBodyDamping = 0.015f;

/// The planar body's frame for a plane normal: u is the world up within the plane, e = n x u.
struct PlanarFrame {
  Vector3 e;
  Vector3 u;
  Quaternion orientation;  ///< of the rotation with rows (-e, u, n): the box's thin axis along n
};
PlanarFrame MakePlanarFrame(const Vector3& n);

/// The removal callback of bend and planar joints: it has nothing to do.
void RopeJointCallback(void* user, PhysicsJoint* joint);

/// Builds the anchor 1.5 along the direction from the hit point, ball-jointed to the hooked
/// instance's body (or the world); keeps the hooked instance and the direction in its body's
/// frame. False (nothing kept) when the world has no room.
bool CreateRopeAnchorBody(GrappleRope& rope, Instance* hooked, const Vector3& hitPoint, const Vector3& direction);

/// Builds a bend body at the point welded to the wrapped instance's body (or the world). False
/// (the node untouched) when the world has no room.
bool CreateBendBody(GrappleRope& rope, RopeBend& bend, const Vector3& point, const Vector3& direction,
                    Instance* wrapped);

/// Moves the bend body to the point and welds it anew to the instance's body (or the world).
/// False, with the old bend kept as it was, when no joint can be had.
bool WeldBend(GrappleRope& rope, RopeBend& bend, const Vector3& point, Instance* to);

/// Builds the planar body at the point, oriented for the normal, with a planar joint to the
/// player's body. False (nothing kept) when the world has no room.
bool CreatePlanarConstraintBody(GrappleRope& rope, const Vector3& point, const Vector3& normal);

/// Re-orients the planar body for the normal, moves it to the point and stops it.
void PlacePlanarConstraint(GrappleRope& rope, const Vector3& point, const Vector3& normal);

}  // namespace zyn
