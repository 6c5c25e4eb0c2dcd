#pragma once
// Velocities of points carried by moving bones (BonePointVelocity.h), and the projected motion
// of an instance.
//
//   zyn::AdvanceProjectedMotion(*arrow, predicted, 2.0f);   // where it will be in 2 steps

#include "engine/core/math/Vector.h"
#include "engine/instance/componentcore/BonePointVelocity.h"

namespace zyn {

class Instance;

/// position += v t + a t^2 / 2 and v += a t, with the instance's projected motion; nothing
/// without one.
void AdvanceProjectedMotion(Instance& instance, Vector3& position, float t);

}  // namespace zyn
