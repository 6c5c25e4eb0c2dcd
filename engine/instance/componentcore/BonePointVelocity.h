#pragma once
// Velocities of points carried by moving bones, from a bone's previous and current world
// matrices.
//
//   zyn::Vector3 v;
//   zyn::GetCarriedPointVelocity(&v, rider, cart, bone, frameScale);   // per frame scale unit

#include <cstdint>

#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The velocity over dt of a point fixed to the instance's bone: with P and C the bone's
/// previous and current world matrices, (origin(C) - origin(P) + (R r - r)) / dt, r = point
/// - origin(P), R the rotation from P to C; all four lanes. Zero without an instance, a
/// transform component, both poses or that bone.
void GetBonePointVelocity(Vector3* out, const Vector3& point, Instance* instance, int32_t bone, float dt);
/// Zero without a carried instance; else the velocity of the carried instance's previous
/// position on the carrier's bone.
void GetCarriedPointVelocity(Vector3* out, Instance* carried, Instance* carrier, int32_t bone, float dt);

}  // namespace zyn
