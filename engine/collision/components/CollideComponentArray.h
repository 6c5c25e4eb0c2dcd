#pragma once
// "CollideComponentArray": the collide components of the instances that collide, one slot
// per instance slot, and the operations the game calls on an instance's component by
// instance: creation at birth, removal, the per-frame update, switching primitives on and
// off, and finding the geometry of a primitive.
//
//   zyn::InitCollideComponentArray();                                     // start-up
//   zyn::CollideComponent* collide = zyn::CreateCollideComponent(slot, id, settings);
//   zyn::DisableCollidePrims(*instance, 2, -1);                          // segment 2's primitives
//   zyn::UpdateCollideComponents();                                       // once a frame
//   zyn::RemoveCollideComponent(slot, id);

#include <cstdint>

#include "engine/collision/components/CollideComponent.h"
#include "engine/instance/componentcore/ComponentTable.h"

namespace zyn {

struct CollisionGeomEntry;

ComponentTable<CollideComponent>& CollideComponentArray();
/// Empties the array and names it; registers the object loader's collide definition hooks.
void InitCollideComponentArray();

/// The component of {slot, id}; null for an id of 0, a slot out of range or in use. When the
/// slot's instance has object data the component is initialised (with the settings, or
/// null), and the instance gets a trigger component when the settings ask for one (without
/// settings: when its object's flag word has kObjectAddsTrigger).
CollideComponent* CreateCollideComponent(uint32_t slot, uint32_t id, const CollideSettings* settings);
inline constexpr uint32_t kObjectAddsTrigger = 0x100;

/// The instance's component, or null (null or stale instance too).
CollideComponent* FindCollideComponent(const Instance* instance);
/// The component of {slot, id}, or null.
CollideComponent* FindCollideComponent(uint32_t slot, uint32_t id);
/// Releases the obstacle, then destroys the component and frees its slot; nothing without one.
void RemoveCollideComponent(uint32_t slot, uint32_t id);

/// Once a frame, newest first: queued rules applied, obstacles moved with their owners.
void UpdateCollideComponents();
/// Creates the obstacle of the component of {slot, id}, when there is one.
void RefreshCollideObstacle(uint32_t slot, uint32_t id);

/// Switch the current variant's primitives of a segment (-1: every segment) on or off,
/// leaving those of the excluded surface type (-1: none) alone; only with tables. Enabling
/// clears kNoEnabledPrims; disabling sets it once no considered primitive is left enabled
/// (at once for segment -1). Either wakes the instance's geometries when it changes bits.
void EnableCollidePrims(Instance& instance, int32_t segment, int32_t excludedSurface);
void DisableCollidePrims(Instance& instance, int32_t segment, int32_t excludedSurface);

/// The geometry entry of the instance's shape for the primitive, or null.
CollisionGeomEntry* FindInstanceCollisionGeom(Instance* instance, const CollisionPrimRef& primitive);

}  // namespace zyn
