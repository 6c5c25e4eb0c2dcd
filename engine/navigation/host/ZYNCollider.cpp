/*
 * Answers the middleware's segment casts from the game's collision world and owns the slot through
 * which the collider is reached.
 */
#include "engine/navigation/host/ZYNCollider.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Vector.h"

namespace zyn {

bool ZYNCollider::CastRay(uint32_t, const bfx::Vec3& start, bfx::Vec3* end) {
  const Vector3 from{start.x, start.y, start.z, 0.0f};
  // Read before the cast, because end is also the output; a miss leaves it unchanged.
  const Vector3 to{end->x, end->y, end->z, 0.0f};
  SimpleRayHit hit{};
  if (!RayCastGameWorld(kNavProbeCollisionFlags, from, to, &hit, nullptr)) return false;
  *end = {hit.hit.point.x, hit.hit.point.y, hit.hit.point.z};
  return true;
}

ServiceSlot<bfx::Collider>& NavColliderSlot() {
  static ZYNCollider collider;
  static ServiceSlot<bfx::Collider> slot(collider, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
