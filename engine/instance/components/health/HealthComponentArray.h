#pragma once
// "HealthComponentArray": the health components of the instances whose objects have Health
// data, set up at birth; and the per-frame walk that updates them.
//
//   zyn::HealthComponentArray().Construct("HealthComponentArray");   // start-up
//   zyn::HealthComponent* health = zyn::CreateHealthComponent(*instance, data);
//   zyn::UpdateAllHealthComponents();                                  // each in-game frame

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "engine/instance/components/health/HealthComponent.h"

namespace zyn {

/// Capacity of the health components.
inline constexpr uint32_t kHealthComponentCapacity = 350;

using HealthComponentStore = SparseArray<HealthComponent, kHealthComponentCapacity>;

/// The array.
HealthComponentStore& HealthComponentArray();
/// Adds and sets up the instance's component; null when full or it already has one.
HealthComponent* CreateHealthComponent(Instance& instance, const HealthData* data);
/// The instance's component, or null.
HealthComponent* FindHealthComponent(const Instance* instance);
/// Destroys the instance's component when it has one.
void RemoveHealthComponent(const Instance& instance);
/// Replays every component's queued damage records (before the update each frame).
void ReplayAllPendingDamage();
/// Updates every component in the array's order.
void UpdateAllHealthComponents();

}  // namespace zyn
