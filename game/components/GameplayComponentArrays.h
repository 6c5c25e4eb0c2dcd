#pragma once
// The global arrays of the gameplay components built so far, each a sparse array over a pool
// of its capacity, with their creation and removal. Creation refuses (returns null) when the
// pool is full, when the instance already has a component of the array, and when the
// definition the component needs is missing; a refused creation leaves the array as it was.
// The arrays are named at start-up with the game's others (GameComponentArrays.cpp).
//
//   zyn::StatsComponent* stats = zyn::CreateStatsComponent(*player);   // birth
//   if (zyn::FindStatsComponent(player) != nullptr) zyn::RemoveStatsComponent(*player);

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/components/CapabilitiesComponent.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/components/StatsComponent.h"

namespace zyn {

class Instance;

/// Capacities of the arrays.
inline constexpr uint32_t kSensibleComponentCapacity = 200;
inline constexpr uint32_t kSpatialAwarenessComponentCapacity = 100;
inline constexpr uint32_t kStatsComponentCapacity = 20;
inline constexpr uint32_t kTeamComponentCapacity = 100;
inline constexpr uint32_t kNetSyncComponentCapacity = 20;
inline constexpr uint32_t kConsumableComponentCapacity = 10;
inline constexpr uint32_t kCapabilitiesComponentCapacity = 100;

using SensibleComponentStore = SparseArray<SensibleComponent, kSensibleComponentCapacity>;
using SpatialAwarenessComponentStore = SparseArray<SpatialAwarenessComponent, kSpatialAwarenessComponentCapacity>;
using StatsComponentStore = SparseArray<StatsComponent, kStatsComponentCapacity>;
using TeamComponentStore = SparseArray<TeamComponent, kTeamComponentCapacity>;
using NetSyncComponentStore = SparseArray<NetSyncComponent, kNetSyncComponentCapacity>;
using ConsumableComponentStore = SparseArray<ConsumableComponent, kConsumableComponentCapacity>;
using CapabilitiesComponentStore = SparseArray<CapabilitiesComponent, kCapabilitiesComponentCapacity>;

SensibleComponentStore& SensibleComponentArray();
SpatialAwarenessComponentStore& SpatialAwarenessComponentArray();
StatsComponentStore& StatsComponentArray();
TeamComponentStore& TeamComponentArray();
NetSyncComponentStore& NetSyncComponentArray();
ConsumableComponentStore& ConsumableComponentArray();
CapabilitiesComponentStore& CapabilitiesComponentArray();

/// The sensible component with its definition (null without one).
SensibleComponent* CreateSensibleComponent(Instance& instance, const void* definition);
/// The spatial-awareness component; its data is the record after the definition's first two
/// 32-bit words. Null without a definition.
SpatialAwarenessComponent* CreateSpatialAwarenessComponent(Instance& instance, const void* definition);
/// The same with data of the caller's (the player's own); null without either.
SpatialAwarenessComponent* CreateSpatialAwarenessComponentWithData(Instance& instance, const void* definition,
                                                                   const void* data);
/// The statistics component: owner set, counters zero.
StatsComponent* CreateStatsComponent(Instance& instance);
/// The team component, its team the definition's first 32-bit word; null without one.
TeamComponent* CreateTeamComponent(Instance& instance, const void* definition);
/// The net-sync component (null for value 0); on the session host it is queued for its
/// network object.
NetSyncComponent* CreateNetSyncComponent(Instance& instance, uint32_t value);
/// The consumable component with its block (null without one).
ConsumableComponent* CreateConsumableComponent(Instance& instance, const void* block);
/// The capabilities component with an empty set and the capability settings.
CapabilitiesComponent* CreateCapabilitiesComponent(Instance& instance, const void* settings);

/// The instance's component, or null (null instance: null).
SensibleComponent* FindSensibleComponent(const Instance* instance);
SpatialAwarenessComponent* FindSpatialAwarenessComponent(const Instance* instance);
StatsComponent* FindStatsComponent(const Instance* instance);
TeamComponent* FindTeamComponent(const Instance* instance);
NetSyncComponent* FindNetSyncComponent(const Instance* instance);
ConsumableComponent* FindConsumableComponent(const Instance* instance);
CapabilitiesComponent* FindCapabilitiesComponent(const Instance* instance);

/// Instance filters over an instance slot and unique id: 0 when that instance has the
/// component, otherwise the caller's value passed through.
uint32_t HasConsumableFilter(uint32_t slot, uint32_t id, uint32_t value);
uint32_t HasNetSyncFilter(uint32_t slot, uint32_t id, uint32_t value);

/// Called with each owner a walk visits and the caller's word.
using SensibleOwnerVisit = void (*)(void* user, Instance& owner);
/// Hands every owner of a sensible component other than `own` (null: none) to `visit`, newest
/// first: a player setting itself up gives its projectile watch the instances that exist.
void ForEachOtherSensibleOwner(const Instance* own, SensibleOwnerVisit visit, void* user);

/// Destroys the instance's component of the array when it has one.
void RemoveSensibleComponent(const Instance& instance);
void RemoveSpatialAwarenessComponent(const Instance& instance);
void RemoveStatsComponent(const Instance& instance);
void RemoveTeamComponent(const Instance& instance);
void RemoveNetSyncComponent(const Instance& instance);
void RemoveConsumableComponent(const Instance& instance);
void RemoveCapabilitiesComponent(const Instance& instance);

/// Removes every component these arrays give an instance (the removal's component step).
void RemoveGameplayComponents(const Instance& instance);

}  // namespace zyn
