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

Vector3 Difference(const Vector3& to, const Vector3& from) { return {to.x - from.x, to.y - from.y, to.z - from.z, 0.0f}; }

// The condition's direction (sensor frame) in the world.
Vector3 WorldDirection(const SenseCondition& condition, const Matrix& axes) {
  const float* d = condition.values;
  return {d[0] * axes.m[0][0] + d[1] * axes.m[1][0] + d[2] * axes.m[2][0],
          d[0] * axes.m[0][1] + d[1] * axes.m[1][1] + d[2] * axes.m[2][1],
          d[0] * axes.m[0][2] + d[1] * axes.m[1][2] + d[2] * axes.m[2][2], 0.0f};
}

float Elevation(const Vector3& v) { return FastAtan2(v.z, v.LengthXY()) * kRadiansToDegrees; }

// Vector3::Length and NormalizeOrZero worked out in line (the same operations, so the same
// bits): the band tests run them for every candidate and band each frame.
inline float LengthOf(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }
inline Vector3 UnitOrZero(const Vector3& v) {
  const float lengthSquared = v.x * v.x + v.y * v.y + v.z * v.z;
  if (!(lengthSquared > kSmallestUsableLengthSquared) || !std::isfinite(lengthSquared)) return {};
  const float scale = 1.0f / std::sqrt(lengthSquared);
  return {v.x * scale, v.y * scale, v.z * scale, 0.0f};
}

}  // namespace sense_measures

float MeasureFromSensor(int16_t kind, const SenseCondition& condition, const SenseFrame& frame, const Vector3& point) {
  namespace sm = sense_measures;
  const Vector3 to = sm::Difference(point, frame.point);
  switch (kind) {
    case 1: return sm::LengthOf(to);
    case 2: return to.LengthSquaredXY();
    case 3: return std::fabs(to.z);
    case 4: return SafeAcos(Dot3(sm::WorldDirection(condition, frame.axes), sm::UnitOrZero(to))) * sm::kRadiansToDegrees;
    case 5: {
      Vector3 d = to;
      if (!d.HasLengthXY()) return 0.0f;
      d.z = 0.0f;
      d.NormalizeXYOrZero();
      Vector3 axis = sm::WorldDirection(condition, frame.axes);
      axis.z = 0.0f;
      axis.NormalizeXYOrZero();
      return SafeAcos(DotXY(axis, d)) * sm::kRadiansToDegrees;
    }
    case 6: return std::fabs(sm::Elevation(to) - sm::Elevation(sm::WorldDirection(condition, frame.axes)));
    default: return 0.0f;
  }
}

bool CameraAgrees(const Vector3& player, const Vector3& camera, const Vector3& point, float limitDegrees) {
  namespace sm = sense_measures;
  const float limit = limitDegrees > sm::kSmallestLimit ? limitDegrees : sm::kDefaultAgreeAngle;
  Vector3 a = sm::Difference(point, player);
  Vector3 b = sm::Difference(point, camera);
  if (!a.IsNormalizable() || !b.IsNormalizable()) return false;
  a.NormalizeOrZero();
  b.NormalizeOrZero();
  return Dot3(a, b) > Cos(limit * sm::kDegreesToRadians);
}

bool RayMeetsSphere(const Vector3& origin, const Vector3& axis, const Vector3& centre, float radius) {
  const Vector3 to = sense_measures::Difference(centre, origin);
  const float along = Dot3(to, axis);
  if (along <= 0.0f) return false;
  const float axisSquared = axis.LengthSquared();
  if (!(axisSquared > 0.0f)) return false;
  // Squared distance from the centre to the ray's line.
  const float off = to.LengthSquared() - along * along / axisSquared;
  return off <= radius * radius;
}

}  // namespace zyn
