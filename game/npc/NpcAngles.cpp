#include "game/npc/NpcAngles.h"

#include "engine/core/math/Scalar.h"

namespace zyn {

namespace {

// The heading of a ground-plane direction: (sin h, -cos h) has heading h.
float HeadingOf(float x, float y) { return FastAtan2(x, -y); }

}  // namespace

float YawDifferenceToPoint(const Vector3& from, const Vector3& facing, const Vector3& point) {
  const float dx = point.x - from.x;
  const float dy = point.y - from.y;
  if ((dx == 0.0f && dy == 0.0f) || (facing.x == 0.0f && facing.y == 0.0f)) return 0.0f;
  float turn = HeadingOf(dx, dy) - HeadingOf(facing.x, facing.y);
  if (turn > kPi) turn -= kTwoPi;
  else if (turn < -kPi) turn += kTwoPi;
  return turn;
}

}  // namespace zyn
