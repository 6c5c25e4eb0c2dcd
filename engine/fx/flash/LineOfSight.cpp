/*
 * Casts one ray through the game's collision world and reports only whether it hit, discarding the
 * hit details.
 */
#include "engine/fx/flash/LineOfSight.h"

#include "engine/collision/CollisionWorld.h"

namespace zyn {

bool IsLineBlocked(const Vector3& from, const Vector3& to) {
  SimpleRayHit hit{};
  return RayCastGameWorld(kLineOfSightFlags, from, to, &hit, nullptr);
}

}  // namespace zyn
