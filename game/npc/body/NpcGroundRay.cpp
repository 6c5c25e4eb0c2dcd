/*
 * Casts one vertical ray through a point and returns where it hits.
 */
#include "game/npc/body/NpcGroundRay.h"

#include <cstdint>

#include "engine/collision/CollisionWorld.h"

namespace {

/// What the traversal rays collide with.
constexpr uint32_t kTraversalRayFlags = 0x24108B;

}  // namespace

zyn::Vector3 DropOntoGround(const zyn::Vector3& point, float reach, zyn::Instance* ignore) {
  // A point at height 100 with reach 50 is tested from 150 down to 50, so it can rise as well as
  // sink.
  const zyn::Vector3 above = {point.x, point.y, point.z + reach, 0.0f};
  const zyn::Vector3 below = {point.x, point.y, point.z - reach, 0.0f};
  zyn::SimpleRayHit hit;
  if (!zyn::RayCastGameWorld(kTraversalRayFlags, above, below, &hit, ignore)) return point;
  return {hit.hit.point.x, hit.hit.point.y, hit.hit.point.z, 0.0f};
}
