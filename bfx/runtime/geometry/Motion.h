#pragma once
// The movers' one-dimensional motion rules: whether an offset can still be braked to rest
// under a limit, the acceleration that brakes onto a target, and the classification of a
// motion against its heading and wanted speed.
//
//   float a = bfx::BrakeAcceleration(position, target, velocity, maxAccel, dt);

#include "bfx/runtime/geometry/Vec3.h"

namespace bfx {

/// Moving away (x and v of one sign, |v| not near zero) cannot stop; otherwise, with |x|
/// above epsilon, stopping needs limit > v^2 / 2|x|; at the target, |v| must be near zero.
bool CanStop(float x, float v, float limit);
/// The acceleration (within maxAccel) that brings `position` to rest at `target`.
float BrakeAcceleration(float position, float target, float v, float maxAccel, float dt);

struct MotionClass {
  bool slowing;
  bool speeding;
  bool reversing;
  bool straight;
  bool turning;
  bool turnSide;
};

/// Classifies velocity `u` against heading `h`, target speed `s` and wanted direction `g`,
/// the turn side taken about the up vector of `upAxis`.
MotionClass ClassifyMotion(const Vec3& h, const Vec3& u, float s, const Vec3& g, int upAxisCode);

}  // namespace bfx
