#include "game/player/motion/BallisticLaunch.h"

#include <cmath>

namespace zyn {

bool SolveBallisticLaunch(Vector3* out, float* outTime, const Vector3& launch, const Vector3& delta, float gravity,
                          bool highJump, float minTime) {
  // Gravity that does not pull down has no landing on the way down; a NaN fails here too.
  if (!(gravity < 0.0f)) return false;
  float up = launch.z;
  // The landing height w is crossed where gravity/2 t^2 + up t - w = 0.
  float discriminant = up * up + 2.0f * gravity * delta.z;
  if (discriminant < 0.0f) {
    if (!highJump) return false;
    // The least vertical speed whose arc tops out at the landing height.
    up = std::sqrt(-2.0f * gravity * delta.z);
    discriminant = 0.0f;
  }
  float time = (-up - std::sqrt(discriminant)) / gravity;
  if (time < minTime) {
    time = minTime;
    up = delta.z / time - gravity * time * 0.5f;
  }
  if (!(time > 0.0f) || !std::isfinite(time)) return false;
  const Vector3 velocity = {delta.x / time, delta.y / time, up, 0.0f};
  if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(velocity.z)) return false;
  *out = velocity;
  *outTime = time;
  return true;
}

}  // namespace zyn
