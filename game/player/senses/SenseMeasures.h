#pragma once
// The measures sense conditions compare: distances and angles from the sensor frame, the
// camera tests, the angle score of a target seen along a direction, and a candidate's sense
// range and priority from its sensible component.
//
//   const float degrees = zyn::MeasureFromSensor(4, condition, frame, point);

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/math/Matrix.h"
#include "engine/core/math/Vector.h"
#include "game/player/senses/SenseTargetList.h"

namespace zyn {

class Instance;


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
/// A condition's world direction turns with the owner's axes A: by at most the Frobenius norm
/// of A's change times the length of its own direction. Its float direction is a few roundings
/// (relative to that norm) off, and the sum of the changes a few more: every turn since a
/// node was met is padded by this times (1 + the largest norm of the axes).
inline constexpr double kSenseTurnRounding = 1e-6;
/// A sum of turns beyond this, or this many turns, begin a new generation of the bands' shape,
/// so the sum's rounding stays far below the pad.
inline constexpr double kSenseTurnMost = 1.0;
inline constexpr uint32_t kSenseTurnCountMost = 1u << 24;

/// An angle condition decided by its cosine beyond the guard keeps its answer while the
/// offset (`distance` long) moves by less than the slack returned: the unit direction moves
/// by at most twice the movement over the distance, the cosine by at most that times the
/// condition direction's length L. `rounding` is kSenseSlackRounding * (1 + L) and `scale`
/// (1 - kSenseSlackRounding) / (2 L) (AngleSlackParts). Decided between the guards (by the
/// angle itself), or where the cosine or distance is no number: 0.
inline float AngleSlack(float cosine, const CosineGuard& guard, float rounding, float scale, float distance) {
  const float margin = std::max(cosine - guard.above, guard.below - cosine) - rounding;
  // At most half the distance, so the offset never comes near zero length.
  const float most = distance > kSenseSlackNearest ? 0.5f * distance : 0.0f;
  const float slack = std::min(margin * distance * scale, most);
  return slack > 0.0f ? slack : 0.0f;
}
/// AngleSlack's `rounding` and `scale` for a condition direction of the length.
inline void AngleSlackParts(float directionLength, float* rounding, float* scale) {
  *rounding = kSenseSlackRounding * (1.0f + directionLength);
  // No direction: the cosine is 0 wherever the candidate is, the slack unbounded.
  *scale = directionLength > 0.0f ? (1.0f - kSenseSlackRounding) / (2.0f * directionLength) : INFINITY;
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
