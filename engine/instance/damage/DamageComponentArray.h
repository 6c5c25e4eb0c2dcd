#pragma once
// "DamageComponentArray": the damage components of the instances that deal damage, created
// from the "DamageComponent" entry of the object's component block.
//
//   zyn::DamageComponentArray().Construct("DamageComponentArray");   // start-up
//   zyn::DamageComponent* damage = zyn::CreateDamageComponent(*instance, definition);
//   if (zyn::DamageComponent* same = zyn::FindDamageComponent(instance)) ...

#include "engine/instance/damage/DamageComponent.h"
#include "engine/instance/componentcore/SparseArray.h"

namespace zyn {

/// Capacity of the damage components.
inline constexpr uint32_t kDamageComponentCapacity = 200;

using DamageComponentStore = SparseArray<DamageComponent, kDamageComponentCapacity>;

/// The array (constructed at start-up).
DamageComponentStore& DamageComponentArray();
/// Adds and starts the instance's damage component; null when the array is full or the
/// instance already has one.
DamageComponent* CreateDamageComponent(Instance& instance, const DamageDefinition* definition);
/// The instance's damage component, or null (null or stale instance too).
DamageComponent* FindDamageComponent(const Instance* instance);
/// Destroys the instance's damage component when it has one.
void RemoveDamageComponent(const Instance& instance);

}  // namespace zyn
