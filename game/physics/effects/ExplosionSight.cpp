#include "game/physics/effects/ExplosionSight.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/collision/EntryInstances.h"
#include "engine/collision/CollisionModel.h"
#include "engine/collision/rays/RayFilters.h"
#include "engine/collision/rays/RayHit.h"
#include "engine/instance/Instance.h"
#include "engine/physics/shapes/PhysicsShape.h"
#include "engine/physics/shapes/ShapeUserRecord.h"

namespace zyn {
namespace {

/// Bits of a static model's words the first test reads.
constexpr uint32_t kModelSwitchedOff = 0x02;
constexpr uint32_t kModelSeeThrough = 0x40;

Instance* EntryOwner(const CollisionGeomEntry& entry) {
  const auto* shape = static_cast<const PhysicsShape*>(entry.owner);
  const ShapeUserRecord* record = shape != nullptr ? GetShapeUserRecord(shape) : nullptr;
  return record != nullptr ? record->owner : nullptr;
}

/// The second test's filter for the cast in progress (casts run on the main thread only).
DynamicRayFilter g_sightFilter = nullptr;

/// The marks the cast puts on the instigator live in its collide flags, which the world's own
/// filter reads; a cast with another filter must read them too.
bool SightFilterSparingTheIgnored(const CollisionGeomEntry& entry, uint32_t flags) {
  if (Instance* owner = EntryOwner(entry)) {
    const uint32_t* collide = GetEntryInstances().CollideFlags(*owner);
    if (collide != nullptr && (*collide & CollideComponent::kIgnoredByCast) != 0) return false;
  }
  return g_sightFilter == nullptr || g_sightFilter(entry, flags);
}

}  // namespace

bool ExplosionSightStaticFilter(const StaticCollisionItem& item, uint32_t) {
  if (item.model == nullptr) return true;
  return (item.model->flags & kModelSwitchedOff) == 0 && (item.model->filterFlags & kModelSeeThrough) == 0;
}

bool IsNotPlayerOwned(const CollisionGeomEntry& entry, uint32_t) {
  for (const Instance* at = EntryOwner(entry); at != nullptr; at = at->parent) {
    if ((at->flags & Instance::kPlayerFlag) != 0) return false;
  }
  return true;
}

bool StaticSightClear(CollisionWorld& world, StaticRayFilter filter, const Vector3& from, const Vector3& to) {
  RayHit hit{};
  return !world.RayCastWithFilters(rayflags::kEnabled | rayflags::kStaticSet, from, to, &hit, nullptr, filter, nullptr);
}

bool SightReachesOwner(CollisionWorld& world, DynamicRayFilter filter, const Vector3& from, const Vector3& to,
                       Instance* instigator, const Instance* owner) {
  RayHit hit{};
  const uint32_t flags = rayflags::kEnabled | rayflags::kStaticSet | rayflags::kDynamicSet;
  g_sightFilter = filter;
  const bool blocked =
      world.RayCastWithFilters(flags, from, to, &hit, instigator, nullptr, &SightFilterSparingTheIgnored);
  g_sightFilter = nullptr;
  if (!blocked) return true;
  if (hit.kind != kRayHitDynamic || hit.entry == nullptr) return false;
  for (const Instance* at = EntryOwner(*hit.entry); at != nullptr; at = at->parent) {
    if (at == owner) return true;
  }
  return false;
}

}  // namespace zyn
