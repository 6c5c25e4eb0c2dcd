/*
 * Measures signed turns towards a point, either as a difference of ground-plane headings or as an
 * angle about a given up axis.
 */
#include "engine/core/math/AnglesToPoint.h"

#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {
// The heading of a ground-plane direction: (sin h, -cos h) has heading h.
float GroundHeading(float x, float y) { return FastAtan2(x, -y); }
}  // namespace

float YawDifferenceToPoint(const Vector3& from, const Vector3& facing, const Vector3& point) {
  const float dx = point.x - from.x;
  const float dy = point.y - from.y;
  if ((dx == 0.0f && dy == 0.0f) || (facing.x == 0.0f && facing.y == 0.0f)) return 0.0f;
  float turn = GroundHeading(dx, dy) - GroundHeading(facing.x, facing.y);
  // Headings 3.0 and -3.0 differ by 6.0, which becomes about -0.28, the shorter way round.
  if (turn > kPi) turn -= kTwoPi;
  else if (turn < -kPi) turn += kTwoPi;
  return turn;
}

float AngleToPointAboutUp(const Vector3& position, const Vector3& forward, const Vector3& up, const Vector3& point) {
  const auto across = [&up](Vector3 v) {
    // up must have unit length, or the subtraction leaves part of v along it.
    const float along = Dot3(v, up);
    v = {v.x - up.x * along, v.y - up.y * along, v.z - up.z * along, 0.0f};
    v.NormalizeOrZero();
    return v;
  };
  const Vector3 f = across(forward);
  const Vector3 d = across({point.x - position.x, point.y - position.y, point.z - position.z, 0.0f});
  if (f.IsZero() || d.IsZero()) return 0.0f;
  // f and d are unit vectors across up, so these arguments are the signed sine and the cosine of
  // the angle.
  return FastAtan2(Dot3(Cross(f, d), up), Dot3(f, d));
}

}  // namespace zyn
