/*
 * Turns a ground direction towards another by a clamped angle, and builds the rotation that faces
 * a direction from three axes. A turned result has unit length and no z, while the early exits
 * hand back the target as it is, with its own height and length.
 */
#include "game/ui/utilities/DirectionUtilities.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Angles.h"
#include "engine/core/math/Matrix.h"
#include "engine/instance/Instance.h"
#include "platform/processor/PortableMath.h"

namespace zyn {
namespace {

/// Past this the facing axis is too close to z for a cross product with up.
constexpr float kNearlyStraightUp = 0.99f;

Vector3 Flattened(const Vector3& v) { return Vector3{v.x, v.y, 0.0f, 0.0f}; }

}  // namespace

void TurnDirectionTowards(Vector3* out, const Vector3& target, const Vector3& source, float minimumTurn,
                          float maximumTurn) {
  if (minimumTurn <= 0.0f && maximumTurn >= kUnboundedTurn) {
    *out = target;
    return;
  }
  Vector3 to = Flattened(target), from = Flattened(source);
  if (!to.HasLengthXY() || !from.HasLengthXY()) {
    *out = target;
    return;
  }
  to.NormalizeXYOrZero();
  from.NormalizeXYOrZero();
  const float difference = AngleDifference(HeadingOf(from), HeadingOf(to));
  const float low = std::fabs(minimumTurn), high = std::fabs(maximumTurn);
  // With bounds 0.1 and 0.5, a difference of -1.0 turns by -0.5, while 0.02 turns by 0.1 and so
  // passes the target. The maximum wins when the minimum exceeds it.
  const float size = std::clamp(std::fabs(difference), std::min(low, high), high);
  const float turn = difference < 0.0f ? -size : size;
  // Headings grow counter-clockwise seen from above, as a turn about +z does.
  const float c = Cos(turn), s = Sin(turn);
  *out = Vector3{from.x * c - from.y * s, from.x * s + from.y * c, 0.0f, 0.0f};
}

void QuaternionFacingDirection(Quaternion* out, const Instance& instance, const Vector3& direction) {
  const Vector3 d{-direction.x, -direction.y, -direction.z, 0.0f};
  // The limit expects a direction of unit length; 0.99 is then about 8 degrees from z.
  if (d.z > kNearlyStraightUp) {
    *out = Quaternion::FromAxisAngle(Vector3{0.0f, 0.0f, 1.0f, 0.0f}, instance.rotation.z);
    return;
  }
  const Vector3 up{0.0f, 0.0f, 1.0f, 0.0f};
  // For direction (0, -1, 0), d is (0, 1, 0), side (1, 0, 0) and third (0, 0, 1): the identity
  // rotation.
  const Vector3 side = Cross(d, up);
  const Vector3 third = Cross(side, d);
  Matrix m;
  m.SetRows(Vector4{side.x, side.y, side.z, 0.0f}, Vector4{d.x, d.y, d.z, 0.0f},
            Vector4{third.x, third.y, third.z, 0.0f}, Vector4{0.0f, 0.0f, 0.0f, 1.0f});
  out->FromMatrix(m);
}

}  // namespace zyn
