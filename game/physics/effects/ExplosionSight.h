#pragma once
// The two line-of-sight tests an explosion may ask before it reaches a shape: nothing of the
// static world in between (the first), and the first thing a ray meets is the shape's owner
// or something it carries (the second, with the explosion's instigator ignored). The client
// keeps the filters of both casts and installs these at Initialise.
//
//   if (!zyn::StaticSightClear(world.Collision(), &zyn::ExplosionSightStaticFilter, centre, q)) return;

#include <cstdint>

#include "engine/collision/CollisionWorld.h"
#include "engine/core/math/Vector.h"

namespace zyn {

class Instance;

/// The first test's filter: refuses an item whose model is switched off (first flag byte bit
/// 0x02) or has bit 0x40 of its filter flags; accepts any other.
bool ExplosionSightStaticFilter(const StaticCollisionItem& item, uint32_t flags);
/// The second test's filter: false when the entry's shape's owner, or one of its ancestors,
/// is the player; true for a shape without a user record or owner.
bool IsNotPlayerOwned(const CollisionGeomEntry& entry, uint32_t flags);

/// True when a segment from `from` to `to` meets nothing of the static world the filter accepts.
bool StaticSightClear(CollisionWorld& world, StaticRayFilter filter, const Vector3& from, const Vector3& to);
/// True when a ray from `from` to `to` (the instigator and its children ignored) meets
/// nothing, or meets first a shape owned by `owner` or by one of its descendants.
bool SightReachesOwner(CollisionWorld& world, DynamicRayFilter filter, const Vector3& from, const Vector3& to,
                       Instance* instigator, const Instance* owner);

}  // namespace zyn
