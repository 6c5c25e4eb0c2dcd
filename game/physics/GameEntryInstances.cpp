/*
 * Leads from a collision entry to the instance and primitive behind its shape, and from an
 * instance to its collide flags and attached children. Lookups that find nothing answer with false
 * or null.
 */
#include "game/physics/GameEntryInstances.h"

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/CollisionGeomEntry.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "engine/physics/shapes/ShapeUserRecord.h"

namespace zyn {

bool GameEntryInstances::GetShapeUser(const CollisionGeomEntry& entry, Instance** instance,
                                      const CollisionPrimRef** primitive) {
  // The cast is unchecked, so the entry's owner has to be a PhysicsShape. Both outputs are written
  // only when a record exists.
  const ShapeUserRecord* record = GetShapeUserRecord(static_cast<const PhysicsShape*>(entry.owner));
  if (record == nullptr) return false;
  *instance = record->owner;
  *primitive = record->primitive;
  return true;
}

uint32_t* GameEntryInstances::CollideFlags(Instance& instance) {
  CollideComponent* component = FindCollideComponent(&instance);
  // This points at the component's own field, so writes through it change the component.
  return component != nullptr ? &component->flags : nullptr;
}

Instance* GameEntryInstances::FirstChild(Instance& instance) { return HierarchyFirstChildOf(&instance); }

Instance* GameEntryInstances::NextSibling(Instance& instance) { return HierarchyNextSiblingOf(&instance); }

}  // namespace zyn
