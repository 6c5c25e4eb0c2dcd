/*
 * Computes how a throw leaves and how a strike effect stands. The throw splits a fixed speed into
 * horizontal and vertical parts and checks the arc's height above the target's position, while the
 * effect's angles come straight from the surface normal.
 */
#include "game/physics/families/projectiles/LaunchVelocity.h"

#include <cmath>

namespace zyn {

namespace {

constexpr float kQuarterTurn = 1.5707964f;

}  // namespace

Vector3 SolveLaunchVelocity(const Vector3& start, const Vector3& target, float speed, float gravity) {
  const float dx = target.x - start.x;
  const float dy = target.y - start.y;
  const float h = std::sqrt(dx * dx + dy * dy);
  // Straight up or down there is no horizontal direction to share the speed with.
  const float ux = h > 0.0f ? dx / h : 0.0f;
  const float uy = h > 0.0f ? dy / h : 0.0f;
  float lo = 0.0f;
  float hi = 1.0f;
  for (uint32_t i = 0; i < kLaunchBisections; ++i) {
    const float r = (lo + hi) * 0.5f;
    const float s = speed * r;
    const float w = std::sqrt(std::fmax(speed * speed - s * s, 0.0f));
    const float t = s > 0.0f ? h / s : 0.0f;
    const float y = start.z + w * t - gravity * t * t * 0.5f;
    const float miss = y - target.z;
    if (std::fabs(miss) < kLaunchTolerance) return {ux * s, uy * s, w, 0.0f};
    // With speed 10, gravity 10 and a level target 6 away, a share of 0.5 passes about 3.2 too
    // high, so the next share is 0.75.
    if (miss > 0.0f) {
      lo = r;
    } else {
      hi = r;
    }
  }
  // Reached when no tried share landed: full speed along the direct line, with gravity left out.
  Vector3 straight = {dx, dy, target.z - start.z, 0.0f};
  const float length = straight.Length();
  if (length <= 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {straight.x / length * speed, straight.y / length * speed, straight.z / length * speed, 0.0f};
}

// A normal of (0, 0, 1) gives no turn.
Vector3 StrikeRotation(const Vector3& n) {
  const float x = -std::atan2(n.y, n.z);
  const float y = n.x * n.x >= 1.0f ? kQuarterTurn : std::atan2(n.x, std::sqrt(1.0f - n.x * n.x));
  return {x, y, 0.0f, 0.0f};
}

}  // namespace zyn
