#pragma once
// "PhysicsJointComponentArray": the physics joint components, at most 500, found by their
// owner's handle. The frame's joint pass keeps every component's drawn ropes in step.
//
//   zyn::ConstructPhysicsJointComponentArray();                        // start-up
//   zyn::PhysicsJointComponent* joints = zyn::CreatePhysicsJointComponent(instance, table);
//   uintptr_t count = zyn::PhysicsJointQuery(instance, zyn::kJointCountQuery);   // in a query
//   zyn::RemovePhysicsJointComponent(instance);

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/physics/components/PhysicsJointComponent.h"

namespace zyn {

inline constexpr uint32_t kPhysicsJointComponentCapacity = 500;

using PhysicsJointComponentStore = SparseArray<PhysicsJointComponent, kPhysicsJointComponentCapacity>;

PhysicsJointComponentStore& PhysicsJointComponentArray();
void ConstructPhysicsJointComponentArray();
/// Adds the instance's component over its table (null: a component that only receives joints
/// others make); null when the array is full or the instance has one already.
PhysicsJointComponent* CreatePhysicsJointComponent(Instance& instance, const JointDefTable* table);
PhysicsJointComponent* FindPhysicsJointComponent(const Instance* instance);
void RemovePhysicsJointComponent(const Instance& instance);
/// Queries 261, 262 and 320 with the query's argument word; 0 for others or no component.
uintptr_t PhysicsJointQuery(Instance& instance, uint32_t queryId);

}  // namespace zyn
