/*
 * Runs one fixed-filter ray through the game world; a null out is allowed and leaves only the
 * yes-or-no answer.
 */
#include "game/components/parts/StaticRayCast.h"

#include "engine/collision/CollisionWorld.h"

namespace zyn {

bool RayCastStatic(const Vector3& from, const Vector3& to, Vector3* out) {
  SimpleRayHit hit = {};
  if (!RayCastGameWorld(kStaticRayFilter, from, to, &hit, nullptr)) return false;
  if (out != nullptr) *out = hit.hit.point;
  return true;
}

}  // namespace zyn
