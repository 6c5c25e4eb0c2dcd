#pragma once
// "WeaponComponentArray": the weapons of the world, one per weapon object, created at birth
// from the object's weapon data and walked once per in-game frame in the array's in-use order.
//
//   zyn::WeaponComponent* bow = zyn::CreateWeaponComponent(slot, id, data);   // null when full
//   zyn::UpdateAllWeapons();                                                  // the frame's pass
//   zyn::RemoveWeaponComponent(slot, id);                                     // removal

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/components/weapons/WeaponComponent.h"

namespace zyn {

inline constexpr uint32_t kWeaponComponentCapacity = 200;
using WeaponComponentStore = SparseArray<WeaponComponent, kWeaponComponentCapacity>;

/// The array (named at start-up with the game's others); its updater runs WeaponComponent::Update.
WeaponComponentStore& WeaponComponentArray();

/// Takes an element for the instance and runs Init; null when the array is full, the instance
/// is gone or already has one, or there is no data.
WeaponComponent* CreateWeaponComponent(uint32_t slotIndex, uint32_t uniqueId, const WeaponData* data);
/// Deinit, then returns the element (nothing when the instance has none).
void RemoveWeaponComponent(uint32_t slotIndex, uint32_t uniqueId);
/// Runs WeaponComponent::Update for each weapon in the in-use order.
void UpdateAllWeapons();
/// Once a frame: each weapon held aimed with its aim step (carry flags kCarryAimed and
/// kCarryAimStep) runs WeaponComponent::FrameStep without a request, in the in-use order.
void UpdateWeaponComponents();
/// Installs the weapon's query and message routines for instances without a family of their
/// own, and its answers to the inventory's questions about carried items.
void InstallWeaponRoutines();
/// The answers to the inventory's questions alone.
void InstallWeaponItemAccess();

}  // namespace zyn
