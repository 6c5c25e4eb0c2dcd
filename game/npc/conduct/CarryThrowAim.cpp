/*
 * Works out a throw by plain arithmetic, keeping no state between calls. AimThrow gives a raised
 * point and a distance; the distance feeds ThrowSpeedAt and the point feeds ThrowDirection, whose
 * unit vector the caller scales into an impulse.
 */
#include "game/npc/conduct/CarryThrowAim.h"

#include <algorithm>
#include <cmath>

#include "platform/processor/PortableMath.h"

namespace {

zyn::Vector3 AlongHeading(const zyn::Vector3& from, float theta, float distance) {
  return {from.x + distance * zyn::Sin(theta), from.y - distance * zyn::Cos(theta), from.z, 0.0f};
}

}  // namespace

ThrowAim AimThrow(const zyn::Vector3& position, float heading, const zyn::Vector3* target, float facingAngle,
                  const zyn::Vector3& release, float farRange) {
  ThrowAim aim;
  if (target != nullptr) {
    aim.distance = std::sqrt(zyn::DistanceSquared3(*target, release));
    aim.point = *target;
    if (std::fabs(facingAngle) > kWidestThrowAngle) {
      const float theta = heading + std::clamp(facingAngle, -kWidestThrowAngle, kWidestThrowAngle);
      // Laid out from the NPC's position at its own height, so the target's z no longer counts
      // except through the distance.
      aim.point = AlongHeading(position, theta, aim.distance);
    }
  } else {
    aim.distance = farRange;
    aim.point = AlongHeading(position, heading, farRange);
  }
  aim.point.z += 0.5f * aim.distance;
  return aim;
}

float ThrowSpeedAt(float distance, float nearRange, float farRange, float nearSpeed, float farSpeed) {
  // These two tests keep equal ranges away from the division below. With ranges 200 and 1200 and
  // speeds 10 and 20, a distance of 700 gives 15.
  if (distance <= nearRange) return nearSpeed;
  if (distance >= farRange) return farSpeed;
  return nearSpeed + (farSpeed - nearSpeed) * (distance - nearRange) / (farRange - nearRange);
}

zyn::Vector3 ThrowDirection(const zyn::Vector3& aim, const zyn::Vector3& from, const zyn::Vector3& fallback) {
  const zyn::Vector3 d = {aim.x - from.x, aim.y - from.y, aim.z - from.z, 0.0f};
  const float length = d.Length();
  if (!(length > 0.0f) || !std::isfinite(length)) return fallback;
  return {d.x / length, d.y / length, d.z / length, 0.0f};
}
