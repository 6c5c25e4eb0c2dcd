#pragma once
// The arrays of the inventories (10) and of the carried items' members (200), with creation
// and removal. Creation refuses (null) when the pool is full, the instance already has one,
// or the data is missing.
//
//   zyn::InventoryComponent* inventory = zyn::CreateInventoryComponent(*hero, data);   // Init runs
//   zyn::InventoryMemberComponent* member = zyn::CreateInventoryMemberComponent(*bow, definition);
//   zyn::RemoveInventoryMemberComponent(*bow);

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/inventory/InventoryMemberComponent.h"

namespace zyn {

inline constexpr uint32_t kInventoryComponentCapacity = 10;
inline constexpr uint32_t kInventoryMemberComponentCapacity = 200;

using InventoryComponentStore = SparseArray<InventoryComponent, kInventoryComponentCapacity>;
using InventoryMemberComponentStore = SparseArray<InventoryMemberComponent, kInventoryMemberComponentCapacity>;

InventoryComponentStore& InventoryComponentArray();
InventoryMemberComponentStore& InventoryMemberComponentArray();

/// An empty inventory, then Init (owner, data).
InventoryComponent* CreateInventoryComponent(Instance& instance, const InventoryData* data);
/// The member with its definition; multi-slot set when the definition's multi-slot mode is 0.
InventoryMemberComponent* CreateInventoryMemberComponent(Instance& instance, const ItemDefinition* definition);

/// The instance's component, or null (null instance: null).
InventoryComponent* FindInventoryComponent(const Instance* instance);
InventoryMemberComponent* FindInventoryMemberComponent(const Instance* instance);

/// Destroys the instance's component when it has one.
void RemoveInventoryComponent(const Instance& instance);
void RemoveInventoryMemberComponent(const Instance& instance);

}  // namespace zyn
