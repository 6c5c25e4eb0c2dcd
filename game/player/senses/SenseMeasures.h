#pragma once
// The measures sense conditions compare: distances and angles from the sensor frame, the
// camera tests, the angle score of a target seen along a direction, and a candidate's sense
// range and priority from its sensible component.
//
//   const float degrees = zyn::MeasureFromSensor(4, condition, frame, point);

#include <cmath>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "game/player/senses/SenseTargetList.h"

namespace zyn {

class Instance;

/// Squared xyz distance.
inline float DistanceSquared3(const Vector3& a, const Vector3& b) {
  const float x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return x * x + y * y + z * z;
}

/// `to` minus `from` in xyz (w 0).
inline Vector3 SenseDifference(const Vector3& to, const Vector3& from) {
  return {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
}
/// xyz length.
inline float SenseLength(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
/// Exact xyz normalisation; zero for a vector too short or not finite.
inline Vector3 SenseUnitOrZero(const Vector3& v) {
  const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
  if (!(lengthSquared > kSmallestUsableLengthSquared) || !std::isfinite(lengthSquared)) return {};
  const float scale = 1.0f / std::sqrt(lengthSquared);
  return {v.x * scale, v.y * scale, v.z * scale, 0.0f};
}
/// A condition's direction (sensor frame) in the world of `axes`.
inline Vector3 SenseWorldDirection(const SenseCondition& condition, const Matrix& axes) {
  const float* d = condition.values;
  return {d[0] * axes.m[0][0] + d[1] * axes.m[1][0] + d[2] * axes.m[2][0],
          d[0] * axes.m[0][1] + d[1] * axes.m[1][1] + d[2] * axes.m[2][1],
          d[0] * axes.m[0][2] + d[1] * axes.m[1][2] + d[2] * axes.m[2][2], 0.0f};
}
/// The angle in degrees whose cosine is `cosine` (clamped to [-1, 1]).
float AngleOfCosine(float cosine);

/// Cosines either side of an angle limit (degrees) beyond which the cosine alone decides how
/// the angle compares with the limit: at or above `above` the angle is below the limit, at or
/// below `below` it is above. They lie 1e-4 from the limit's cosine, an angle of at least
/// 0.005 degrees, far beyond the few millionths of a degree the measured angle can be off, so
/// the answer is the measured angle's; between them the angle itself is measured. Limits
/// outside [1, 179] degrees (and NaN) give NaN guards: always measured. (CosineGuard is
/// declared with the sense frame.)
CosineGuard GuardAngleLimit(float limitDegrees);
/// Whether an angle with the cosine meets the limit (direction 0: at least, else at most),
/// deciding by the guard where it can.
inline bool AngleMeetsLimit(float cosine, const CosineGuard& guard, int16_t direction, float limitDegrees) {
  if (cosine >= guard.above) return direction != 0;
  if (cosine <= guard.below) return direction == 0;
  const float angle = AngleOfCosine(cosine);
  return direction == 0 ? angle >= limitDegrees : angle <= limitDegrees;
}

/// How far a candidate's offset from a frame may move with a decision of a band test on it
/// unchanged (SenseTargetList's kept bands). The measures are floats a few roundings off
/// the exact ones; every margin gives up this relative part to cover them.
inline constexpr float kSenseSlackRounding = 1e-5f;
/// Offsets not shorter than this (or NaN) keep nothing by movement: their squares overflow.
inline constexpr float kSenseSlackFarthest = 1e18f;
/// Offsets not longer than this keep no angle by movement: their directions vanish.
inline constexpr float kSenseSlackNearest = 1e-18f;

/// A distance `d` that is `gap` (not negative) inside or outside `limit` keeps that side while
/// the offset moves by less than the slack returned (0: none).
inline float DistanceSlack(float gap, float d, float limit) {
  if (std::isinf(limit)) return INFINITY;  // a finite distance is always on its side
  const float slack = gap - kSenseSlackRounding * (std::fabs(d) + std::fabs(limit));
  return slack > 0.0f ? slack : 0.0f;
}
/// An angle condition decided by its cosine beyond the guard keeps its answer while the
/// offset (`distance` long) moves by less than the slack returned: the unit direction moves
/// by at most twice the movement over the distance, the cosine by at most that times the
/// condition direction's length. Decided between the guards (by the angle itself): 0.
inline float AngleSlack(float cosine, const CosineGuard& guard, float directionLength, float distance) {
  float margin;
  if (cosine >= guard.above) margin = cosine - guard.above;
  else if (cosine <= guard.below) margin = guard.below - cosine;
  else return 0.0f;
  if (directionLength == 0.0f) return INFINITY;  // the cosine is 0 wherever the candidate is
  margin -= kSenseSlackRounding * (1.0f + directionLength);
  if (!(margin > 0.0f) || !(distance > kSenseSlackNearest)) return 0.0f;
  // At most half the distance, so the offset never comes near zero length.
  const float slack = margin * distance / (2.0f * directionLength) * (1.0f - kSenseSlackRounding);
  return slack < 0.5f * distance ? slack : 0.5f * distance;
}

/// The measure of a geometric condition kind (1 distance, 2 squared horizontal distance,
/// 3 absolute height difference, 4 angle to the condition's direction, 5 the same on the
/// horizontal plane, 6 difference of elevations; angles in degrees) of a point seen from the
/// sensor frame; 0 for other kinds.
float MeasureFromSensor(int16_t kind, const SenseCondition& condition, const SenseFrame& frame, const Vector3& point);
/// Whether the directions from the player and from the camera to the point differ by less
/// than the limit angle (90 degrees when the limit is not above 0.001); false when either
/// cannot be normalised.
bool CameraAgrees(const Vector3& player, const Vector3& camera, const Vector3& point, float limitDegrees);
/// Whether the ray from `origin` along `axis` meets, ahead of the origin, the sphere.
bool RayMeetsSphere(const Vector3& origin, const Vector3& axis, const Vector3& centre, float radius);

/// A candidate's sense range and priority: its sensible component's own value when set, else
/// its data's (160 and 2 without a component, for a target point, or when the entry no
/// longer names the candidate).
float GetSensibleRange(Instance* candidate, const SenseTargetEntry& entry);
float GetSensiblePriority(Instance* candidate, const SenseTargetEntry& entry);

}  // namespace zyn
