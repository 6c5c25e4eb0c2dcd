/*
 * Converts directions to wrapped heading and pitch angles and back, and measures or steps the turn
 * between angles. WrapAngleTwoPi is the base: WrapAnglePi shifts its result, and HeadingOf and
 * PitchOf pass their atan2 result through it. The functions taking two points subtract them and
 * hand the difference to the direction functions.
 */
#include "engine/core/math/Angles.h"

#include <cmath>

#include "platform/processor/PortableMath.h"
#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

Vector3 Difference(const Vector3& from, const Vector3& to) {
  return Vector3{to.x - from.x, to.y - from.y, to.z - from.z, 0.0f};
}

// acos of a dot product of unit vectors, exact at the ends of the domain.
float AngleOfDot(float dot) {
  // Rounding can leave the dot product of two unit vectors just outside -1..1, where acos returns
  // NaN.
  if (dot >= 1.0f) return 0.0f;
  if (dot <= -1.0f) return kPi;
  return std::acos(dot);
}

}  // namespace

float WrapAngleTwoPi(float a) {
  const float turns = a / kTwoPi;
  // floor rounds down for negative angles too: -pi/2 is -0.25 turns, floor gives -1, and the
  // fraction 0.75 becomes 3pi/2.
  const float wrapped = (turns - std::floor(turns)) * kTwoPi;
  // A tiny negative angle leaves a fraction that rounds to one whole turn.
  return wrapped < kTwoPi ? wrapped : 0.0f;
}

float WrapAnglePi(float a) {
  const float wrapped = WrapAngleTwoPi(a);
  return wrapped > kPi ? wrapped - kTwoPi : wrapped;
}

float AngleDifference(float a, float b) { return WrapAnglePi(b - a); }

void TurnAngleTowards(float* angle, float target, float step) {
  const float diff = WrapAnglePi(target - *angle);
  // From 0.1 to 6.2 the wrapped difference is about -0.18, so a step of 0.05 goes down to 0.05
  // rather than up. A larger step than the difference stores target as given, unwrapped.
  if (diff != 0.0f && !(step > std::fabs(diff))) {
    *angle = WrapAngleTwoPi(*angle + step * SignOf(diff));
  } else {
    *angle = target;
  }
}

float HeadingOf(const Vector3& direction) {
  // Direction (1, 0) gives atan2 = -pi, then -3pi/2, which wraps to heading pi/2.
  return WrapAngleTwoPi(std::atan2(-direction.y, -direction.x) - kHalfPi);
}

float HeadingBetween(const Vector3& from, const Vector3& to) { return HeadingOf(Difference(from, to)); }

float PitchOf(const Vector3& direction) {
  return WrapAngleTwoPi(-std::atan2(direction.z, direction.LengthXY()));
}

float PitchBetween(const Vector3& from, const Vector3& to) { return PitchOf(Difference(from, to)); }

Euler EulerFromDirection(const Vector3& direction) {
  return Euler{PitchOf(direction), 0.0f, HeadingOf(direction), kEulerOrderDefault};
}

Euler EulerBetweenPoints(const Vector3& from, const Vector3& to) { return EulerFromDirection(Difference(from, to)); }

Vector3 DirectionFromHeading(float heading) { return Vector3{Sin(heading), -Cos(heading), 0.0f, 0.0f}; }

float HeadingDifference(const Vector3& a, const Vector3& b) {
  if (!a.HasLengthXY() || !b.HasLengthXY()) return 0.0f;
  return HeadingOf(b) - HeadingOf(a);
}

float AngleBetweenVectors(const Vector3& a, const Vector3& b) {
  Vector3 unitA, unitB;
  a.GetNormalized(&unitA);
  b.GetNormalized(&unitB);
  return AngleOfDot(Dot3(unitA, unitB));
}

bool AngleBetweenXY(float* angle, const Vector3& a, const Vector3& b) {
  if (!a.HasLengthXY() || !b.HasLengthXY()) return false;
  Vector3 unitA, unitB;
  NormalizeXYFast(&unitA, a);
  NormalizeXYFast(&unitB, b);
  *angle = AngleOfDot(DotXY(unitA, unitB));
  return true;
}

}  // namespace zyn
