/*
 * Measures angles and distances between positions, facings and directions. The signed angles come
 * from atan2, which keeps the sign and the quadrant. The horizontal facing functions get their
 * axes from HorizontalAxis and return early when it fails, so no heading is taken from a vertical
 * axis. Nothing here keeps state; results are in radians, while limits are passed in degrees.
 */
#include "game/npc/NpcFacing.h"

#include <cfloat>
#include <cmath>

#include "engine/collision/geometry/VectorOps.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Scalar.h"
#include "engine/instance/Instance.h"
#include "game/npc/NpcGeometry.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

/// A forward this steep has no heading.
constexpr float kUpwardForward = 0.99f;

/// The horizontal unit of a frame row (negated for the facing); false when it has no
/// horizontal part.
bool HorizontalAxis(const Matrix& frame, int row, float sign, Vector3* out) {
  *out = {sign * frame.m[row][0], sign * frame.m[row][1], 0.0f, 0.0f};
  if (!out->HasLengthXY()) return false;
  out->NormalizeXYOrZero();
  return true;
}

}  // namespace

float SignedAngleAbout(const Instance& instance, const Vector3& direction, const Vector3* axis) {
  Vector3 up = axis != nullptr ? *axis : Vector3{0, 0, 1, 0};
  up.NormalizeOrZero();
  const Vector3 forward = GetInstanceForward(instance);
  // Removing the part along the axis leaves both vectors in its plane. They need no normalizing,
  // because atan2 depends only on the ratio of its arguments. With up +Z, forward (0,-1,0) and
  // direction (1,0,0) give atan2(1, 0), a positive quarter turn.
  const Vector3 f = vec::Sub(forward, MulVectorScalar(up, Dot3(forward, up)));
  const Vector3 d = vec::Sub(direction, MulVectorScalar(up, Dot3(direction, up)));
  return WrapAnglePi(std::atan2(Dot3(up, Cross(f, d)), Dot3(f, d)));
}

float HeadingOfForward(const Instance& instance) {
  const Vector3 forward = GetInstanceForward(instance);
  if (forward.z >= kUpwardForward) return 0.0f;
  // Zero heading is along -Y and grows towards +X.
  return std::atan2(forward.x, -forward.y);
}

bool VerticalAngleWithin(const Vector3& from, const Vector3& to, float degrees) {
  Vector3 u = vec::Sub(to, from);
  if (!u.IsNormalizable()) return false;
  u.NormalizeOrZero();
  // For a unit vector the height is the sine of the elevation. An offset of (3,0,4) gives 0.8,
  // about 53 degrees, which passes a limit of 60 and fails one of 45.
  return std::asin(std::fabs(u.z)) < degrees * kRadiansPerDegree;
}

bool RangeAndElevationOk(const Vector3& from, const Vector3& to, const RangeElevation& settings) {
  const float d = vec::Sub(to, from).Length();
  // Both ends of the range are allowed, but the elevation limit below is exclusive.
  if (d < settings.minRange || d > settings.maxRange) return false;
  return VerticalAngleWithin(from, to, settings.maxElevationDegrees);
}

float DistanceRatio(const Vector3& a, const Vector3& b, const Vector3& c) {
  const Vector3 span = vec::Sub(c, b);
  // The span is tested first, so two near-zero lengths give 0 and not FLT_MAX.
  if (span.IsNearZero()) return 0.0f;
  if (a.IsNearZero()) return FLT_MAX;
  return span.Length() / a.Length();
}

float FacingAngle(const Vector3& position, const Matrix& frame, const Vector3& point) {
  Vector3 facing;
  Vector3 side;
  if (!HorizontalAxis(frame, 1, -1.0f, &facing) || !HorizontalAxis(frame, 0, 1.0f, &side)) return 0.0f;
  const Vector3 d = vec::Sub(point, position);
  return WrapAnglePi(std::atan2(DotXY(d, side), DotXY(d, facing)));
}

float FacingCosine(const Vector3& position, const Matrix& frame, const Vector3& point) {
  Vector3 facing;
  Vector3 side;
  if (!HorizontalAxis(frame, 1, -1.0f, &facing) || !HorizontalAxis(frame, 0, 1.0f, &side)) return 1.0f;
  const Vector3 d = vec::Sub(point, position);
  const float along = DotXY(d, facing);
  const float across = DotXY(d, side);
  // Dividing by the length gives the cosine without an angle: 4 along and 3 across give 0.8.
  const float length = std::sqrt(across * across + along * along);
  // A point at the position has no direction: it counts as straight ahead.
  return length > 0.0f ? along / length : 1.0f;
}

float PitchAngle(const Vector3& position, const Matrix& frame, const Vector3& point, bool towardsPoint) {
  Vector3 up = {frame.m[2][0], frame.m[2][1], frame.m[2][2], 0.0f};
  if (!up.IsNormalizable()) return 0.0f;
  up.NormalizeOrZero();
  const Vector3 direction =
      towardsPoint ? vec::Sub(point, position) : Vector3{-frame.m[1][0], -frame.m[1][1], -frame.m[1][2], 0.0f};
  Vector3 across = vec::Sub(direction, MulVectorScalar(up, Dot3(direction, up)));
  if (!across.IsNormalizable()) return 0.0f;
  across.NormalizeOrZero();
  // The second argument is the length of the part across the up axis, so the pitch stays within a
  // quarter turn either way.
  return std::atan2(Dot3(direction, up), Dot3(direction, across));
}

bool IsFacingWithin(const Matrix& a, const Matrix& b, float degrees) {
  Vector3 fa;
  Vector3 fb;
  if (!HorizontalAxis(a, 1, -1.0f, &fa) || !HorizontalAxis(b, 1, -1.0f, &fb)) return false;
  // Cosine falls as the angle grows, hence the >=: a limit of 60 degrees needs a dot product of at
  // least 0.5.
  return DotXY(fa, fb) >= Cos(degrees * kRadiansPerDegree);
}

}  // namespace zyn
