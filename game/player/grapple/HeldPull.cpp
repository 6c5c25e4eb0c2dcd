/*
 * Sorts a signed stick angle into a band and turns that band into a force along the object's pull
 * direction. Both functions need the same angle and limits, because the turn bands measure their
 * turn from how far the angle has gone between the two limits.
 */
#include "game/player/grapple/HeldPull.h"

#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/player/Player.h"

namespace zyn {

namespace {

// Shorter than this across the ground, the pull direction is taken from her facing.
constexpr float kLeastHorizontal = 0.05f;

Vector3 HeldPullScaled(const Vector3& v, float s) { return {v.x * s, v.y * s, v.z * s, 0.0f}; }

}  // namespace

// A limit belongs to the band beyond it: an angle equal to positiveStart already turns, and one
// equal to positiveFull is far. Zero takes the negative branch and is near while negativeStart is
// below zero.
int32_t HeldPull_ClassifyAmount(float x, const HeldPullLimits& l) {
  if (x > 0.0f) {
    if (x < l.positiveStart) return kHeldPullNear;
    return x < l.positiveFull ? kHeldPullTurnPositive : kHeldPullFar;
  }
  if (x > l.negativeStart) return kHeldPullNear;
  return x > l.negativeFull ? kHeldPullTurnNegative : kHeldPullFar;
}

Vector3 HeldPull_ForceVector(const Player& player, float x, float scale, int32_t band, Vector3 d,
                             const HeldPullLimits& l) {
  if (std::sqrt(d.x * d.x + d.y * d.y) < kLeastHorizontal) {
    const float heading = player.instance != nullptr ? player.instance->rotation.z : 0.0f;
    d = HeldPullScaled(DirectionFromHeading(heading), -1.0f);
  }
  // Her movement goal's magnitude is her stick's.
  const float t = player.stickMagnitude;
  if (band == kHeldPullFar) return HeldPullScaled(d, t * scale);
  if (band == kHeldPullTurnNegative) {
    const float u = (x - l.negativeStart) / (l.negativeFull - l.negativeStart);
    return HeldPullScaled(RotateVectorAboutZ(HeldPullScaled(d, -t), kPi * u), scale);
  }
  if (band == kHeldPullTurnPositive) {
    // With limits 45 and 135, an angle of 90 gives u = 0.5, a quarter turn from -d. At u = 0 the
    // force equals the near band's and at u = 1 the far band's, so it does not jump at a limit.
    const float u = (x - l.positiveStart) / (l.positiveFull - l.positiveStart);
    return HeldPullScaled(RotateVectorAboutZ(HeldPullScaled(d, -t), -kPi * u), scale);
  }
  return HeldPullScaled(d, -t * scale);
}

}  // namespace zyn
