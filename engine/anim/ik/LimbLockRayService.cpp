/*
 * Backs limb lock probes with the collision world's ray cast, handed out through a slot built on
 * first use.
 */
#include "engine/anim/ik/LimbLockRayService.h"

#include "engine/collision/CollisionWorld.h"

namespace zyn {

bool CollisionWorldLimbLockRays::Cast(const Vector3& from, const Vector3& to, Instance* ignore, RayHit* hit) {
  // A cast that returns true but leaves the kind at kRayHitNothing counts as a miss.
  return GetCollisionWorld().RayCast(kLimbLockRayFlags, from, to, hit, ignore, nullptr) && hit->kind != kRayHitNothing;
}

ServiceSlot<LimbLockRayService>& LimbLockRaySlot() {
  static CollisionWorldLimbLockRays world;
  static ServiceSlot<LimbLockRayService> slot(world, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
