/*
 * Turns a point into the number a sense condition compares, working from offsets to the sensor
 * frame, and answers two yes-or-no tests on directions and rays. Angles pass through a cosine or
 * arctangent and come out in degrees. The functions keep no state, so they can be called in any
 * order.
 */
#include "game/player/senses/SenseMeasures.h"

#include <cmath>

#include "engine/core/math/Scalar.h"
#include "platform/processor/PortableMath.h"

namespace zyn {

namespace sense_measures {

constexpr float kRadiansToDegrees = 57.29578f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kSmallestLimit = 0.001f;
constexpr float kDefaultAgreeAngle = 90.0f;

float Elevation(const Vector3& v) { return FastAtan2(v.z, v.LengthXY()) * kRadiansToDegrees; }

}  // namespace sense_measures

float AngleOfCosine(float cosine) { return SafeAcos(cosine) * sense_measures::kRadiansToDegrees; }

CosineGuard GuardAngleLimit(float limitDegrees) {
  constexpr double kMargin = 1e-4;
  constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;
  constexpr float kLowest = 1.0f;
  constexpr float kHighest = 179.0f;
  // Negated so that a NaN limit lands here too; NaN guards then fail both cosine comparisons in
  // AngleMeetsLimit.
  if (!(limitDegrees >= kLowest && limitDegrees <= kHighest)) return {std::nanf(""), std::nanf("")};
  const double cosine = Cos(static_cast<float>(static_cast<double>(limitDegrees) * kDegreesToRadians));
  // Cosine falls as the angle grows, so the larger value is the guard for smaller angles: 60
  // degrees gives about 0.5001 and 0.4999.
  return {static_cast<float>(cosine + kMargin), static_cast<float>(cosine - kMargin)};
}

float MeasureFromSensor(int16_t kind, const SenseCondition& condition, const SenseFrame& frame, const Vector3& point) {
  namespace sm = sense_measures;
  const Vector3 to = SenseDifference(point, frame.point);
  switch (kind) {
    case 1: return SenseLength(to);
    // Still squared, so an offset of (3, 4, 0) measures 25, not 5.
    case 2: return to.LengthSquaredXY();
    case 3: return std::fabs(to.z);
    case 4: return AngleOfCosine(Dot3(SenseWorldDirection(condition, frame.axes), SenseUnitOrZero(to)));
    case 5: {
      Vector3 d = to;
      // A point straight above or below has no heading and measures 0 degrees.
      if (!d.HasLengthXY()) return 0.0f;
      d.z = 0.0f;
      d.NormalizeXYOrZero();
      Vector3 axis = SenseWorldDirection(condition, frame.axes);
      axis.z = 0.0f;
      axis.NormalizeXYOrZero();
      return SafeAcos(DotXY(axis, d)) * sm::kRadiansToDegrees;
    }
    case 6: return std::fabs(sm::Elevation(to) - sm::Elevation(SenseWorldDirection(condition, frame.axes)));
    default: return 0.0f;
  }
}

bool CameraAgrees(const Vector3& player, const Vector3& camera, const Vector3& point, float limitDegrees) {
  namespace sm = sense_measures;
  const float limit = limitDegrees > sm::kSmallestLimit ? limitDegrees : sm::kDefaultAgreeAngle;
  Vector3 a = SenseDifference(point, player);
  Vector3 b = SenseDifference(point, camera);
  if (!a.IsNormalizable() || !b.IsNormalizable()) return false;
  a.NormalizeOrZero();
  b.NormalizeOrZero();
  // A larger cosine is a smaller angle, and an exact match fails.
  return Dot3(a, b) > Cos(limit * sm::kDegreesToRadians);
}

bool RayMeetsSphere(const Vector3& origin, const Vector3& axis, const Vector3& centre, float radius) {
  const Vector3 to = SenseDifference(centre, origin);
  const float along = Dot3(to, axis);
  if (along <= 0.0f) return false;
  // The axis need not be unit length: offset (3, 4, 0) with axis (2, 0, 0) gives 25 - 36 / 4 = 16,
  // met from radius 4.
  const float axisSquared = axis.LengthSquared();
  if (!(axisSquared > 0.0f)) return false;
  // Squared distance from the centre to the ray's line.
  const float off = to.LengthSquared() - along * along / axisSquared;
  return off <= radius * radius;
}

}  // namespace zyn
