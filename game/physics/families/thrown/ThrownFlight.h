#pragma once
// Flight of thrown and fired objects: steering a non-physical flyer and pushing a physical one
// towards a point on its target, the target's velocity for interception, and bouncing off
// surfaces. The routines write the object's motion record (ThrownObjectParts) or push its body;
// the family's process integrates them.
//
//   if (zyn::SteerFlyerToTarget(arrow)) ... the acceleration now bends towards the target
//   if (!zyn::BounceOffSurface(grenade, normal, false)) ... no bounces left: it lands

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// Up to this angle (radians) from the world up a surface is floor-like: its bounces count.
inline constexpr float kFloorBounceAngle = 0.7853982f;

/// Sets the acceleration that turns the velocity towards the target segment: at most
/// homingStrength across it, or just enough for a target straight ahead; a flyer slower
/// than 1 gets the plain offset times homingStrength. False (nothing changed) without a
/// live target or segment position.
bool SteerFlyerToTarget(Instance& instance);

/// The instance's rigid-body velocity, else a player's movement velocity; false otherwise.
bool GetTargetVelocity(Instance* instance, Vector3* out);

/// Pushes the object's body towards the target segment (mass x homingStrength), across its
/// velocity and only while the target is ahead. Nothing without target, strength, body or
/// segment position.
void ApplyHomingForce(Instance& instance);

/// Reflects the velocity off a surface of normal n with bounce set A or B. False when the
/// object has no bounces left (or no thrown-object data); true otherwise, with nothing
/// changed when it is too slow to bounce. Only floor-like bounces count.
bool BounceOffSurface(Instance& object, const Vector3& n, bool useSetB);

}  // namespace zyn
