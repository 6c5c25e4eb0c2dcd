/*
 * Forwards pushes to the multibody client in force and ray casts to the collision world, adapting
 * the caller's arguments to theirs.
 */
#include "game/physics/multibody/MultibodyShortcuts.h"

#include "engine/collision/CollisionWorld.h"
#include "game/physics/multibody/MultibodySystem.h"

namespace zyn {

uintptr_t MultibodyQuery(uint32_t word, Instance* target, Instance* source, const Vector3* point,
                         const Vector3& impulse, const Vector3& force, const Vector3& torque) {
  return GetMultibodyClient().SendPhysicsPush(word, target, source, point, impulse, force, torque);
}

void PushDown(uint32_t word, Instance* instance, Instance* target, float amount, const Vector3* position) {
  // Written as a negation so that NaN is refused along with zero and negative amounts.
  if (!(amount > 0.0f)) return;
  const Vector3 none{};
  GetMultibodyClient().SendPhysicsPush(word, target, instance, position, none, Vector3{0.0f, 0.0f, -amount, 0.0f},
                                       none);
}

bool RayCastWorld(Instance* instance, WorldRayRecord& ray) {
  RayQuery query{};
  query.start = ray.start;
  query.end = ray.end;
  GetCollisionWorld().RayCastQuery(kWorldRayFilter, &query, instance);
  // The end is copied back whether or not something was hit, so a record cast again starts from
  // the changed end.
  ray.end = query.end;
  return query.kind == RayQuery::kNothing;
}

}  // namespace zyn
