/*
 * Casts one ray through the game world and repackages the hit with its distance and owning
 * instance; a miss leaves the caller's record untouched.
 */
#include "game/player/handlers/markup/TraversalRays.h"

#include "engine/collision/CollisionWorld.h"
#include "engine/collision/EntryInstances.h"

namespace zyn {

bool CastTraversalRay(Instance* ignore, const Vector3& from, const Vector3& to, uint32_t mask, TraversalRayHit* hit) {
  SimpleRayHit found{};
  if (!RayCastGameWorld(mask, from, to, &found, ignore)) return false;
  hit->point = found.hit.point;
  hit->normal = found.hit.normal;
  hit->distance = Distance(from, found.hit.point);
  hit->dynamic = found.hit.entry != nullptr;
  // Set before the lookup, because a static hit skips it and the caller's record may be
  // uninitialised.
  hit->instance = nullptr;
  const CollisionPrimRef* primitive = nullptr;
  if (hit->dynamic) GetEntryInstances().GetShapeUser(*found.hit.entry, &hit->instance, &primitive);
  return true;
}

}  // namespace zyn
