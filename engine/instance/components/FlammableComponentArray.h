#pragma once
// "FlammableComponentArray": the flammable components, created from the object's Flammable
// data at birth (or when flammability is enabled), with the fire pool made and destroyed
// together with the array; and the per-frame walk over them.
//
//   zyn::ConstructFlammableComponentArray();                       // start-up (makes the fire pool)
//   zyn::FlammableComponent* fire = zyn::CreateFlammableComponent(*instance, data);
//   zyn::UpdateAllFlammableComponents(frameScale, frameFlags);     // each in-game frame

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "engine/instance/components/FlammableComponent.h"

namespace zyn {

/// Capacity of the flammable components.
inline constexpr uint32_t kFlammableComponentCapacity = 300;

using FlammableComponentStore = SparseArray<FlammableComponent, kFlammableComponentCapacity>;

/// The array.
FlammableComponentStore& FlammableComponentArray();
/// Names the array and makes the fire pool.
void ConstructFlammableComponentArray();
/// Empties the array and destroys the fire pool (exit).
void TearDownFlammableComponentArray();
/// Adds and starts the instance's component; null when full or it already has one.
FlammableComponent* CreateFlammableComponent(Instance& instance, const FlammableData* data);
/// The instance's component, or null.
FlammableComponent* FindFlammableComponent(const Instance* instance);
/// Destroys the instance's component when it has one.
void RemoveFlammableComponent(const Instance& instance);
/// Enabling flammability adds a component when the object has Flammable data (null: none)
/// and the instance has none; disabling removes it.
void EnableFlammability(Instance& instance, const FlammableData* data);
void DisableFlammability(const Instance& instance);
/// Each component with a fire state, in the array's order: the burn by the frame's step
/// (scale / 30 s), then the fire state's step with the frame flags and its update flag.
void UpdateAllFlammableComponents(float frameScale, uint32_t frameFlags);
/// The flammable routine of the default query chain: the fire state's answer; 0 without a
/// component or state.
uintptr_t FlammableQuery(uint32_t slot, uint32_t id, uint32_t queryId);

}  // namespace zyn
