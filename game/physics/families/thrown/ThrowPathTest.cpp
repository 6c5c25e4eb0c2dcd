/*
 * Marches a point along the throw and casts a ray over each step's segment, stopping at the first
 * hit.
 */
#include "game/physics/families/thrown/ThrowPathTest.h"

#include <algorithm>

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/rays/RayHit.h"

namespace zyn {

ThrowPathResult ThrowPathTest(const Vector3& start, const Vector3& velocity, float gravity, float drag, int32_t count,
                              Instance* ignore) {
  ThrowPathResult result;
  const float keep = std::clamp(1.0f - drag, 0.0f, 1.0f);
  Vector3 position = start;
  Vector3 step = velocity;
  CollisionWorld& world = GetCollisionWorld();
  for (int32_t s = 0; s < count; ++s) {
    // Drag acts before gravity: with drag 0.1 and gravity -1, a vertical step of 10 becomes 9,
    // then 8.
    step.MulAssign(keep);
    step.z += gravity;
    Vector3 next = position;
    next += step;
    RayHit hit;
    if (world.RayCast(kThrowPathMask, position, next, &hit, ignore, nullptr)) {
      result.landed = true;
      // A hit a quarter into the fourth step gives 3 + 0.25 = 3.25.
      result.steps = static_cast<float>(s) + hit.fraction;
      result.landing = hit.point;
      return result;
    }
    position = next;
  }
  // Without a hit, landing is the last position and steps stays 0.
  result.landing = position;
  return result;
}

}  // namespace zyn
