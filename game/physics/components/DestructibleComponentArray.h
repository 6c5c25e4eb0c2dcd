#pragma once
// "DestructibleComponentArray": the destructible components, at most 400, found by their
// owner's handle. The frame's destructible pass updates every one with the frame time.
//
//   zyn::ConstructDestructibleComponentArray();                        // start-up
//   zyn::DestructibleComponent* d = zyn::CreateDestructibleComponent(instance, def);
//   zyn::RemoveDestructibleComponent(instance);

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/physics/components/DestructibleComponent.h"

namespace zyn {

inline constexpr uint32_t kDestructibleComponentCapacity = 400;

using DestructibleComponentStore = SparseArray<DestructibleComponent, kDestructibleComponentCapacity>;

DestructibleComponentStore& DestructibleComponentArray();
void ConstructDestructibleComponentArray();
/// Adds the instance's component over its definition; null when the array is full, the
/// instance has one already, or there is no definition.
DestructibleComponent* CreateDestructibleComponent(Instance& instance, const DestructibleDef* def);
DestructibleComponent* FindDestructibleComponent(const Instance* instance);
void RemoveDestructibleComponent(const Instance& instance);

}  // namespace zyn
