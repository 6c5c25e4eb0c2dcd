#pragma once
// "RigidbodyComponentArray": the rigid-body components, at most 1200, found by their owner's
// handle, walked newest first.
//
//   zyn::ConstructRigidbodyComponentArray();                       // start-up
//   zyn::RigidbodyComponent* rigid = zyn::CreateRigidbodyComponent(instance, definition);
//   if (zyn::RigidbodyComponent* same = zyn::FindRigidbodyComponent(&instance)) ...
//   zyn::RemoveRigidbodyComponent(instance);
//   zyn::RunFramePass(zyn::FrameArray::kRigidbody, zyn::ComponentPass::kUpdate);   // joint watches

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/physics/RigidbodyComponent.h"

namespace zyn {

inline constexpr uint32_t kRigidbodyComponentCapacity = 1200;

using RigidbodyComponentStore = SparseArray<RigidbodyComponent, kRigidbodyComponentCapacity>;

/// The array.
RigidbodyComponentStore& RigidbodyComponentArray();
/// Names and empties the array.
void ConstructRigidbodyComponentArray();
/// Adds the instance's component with its definition; null when full or it already has one.
RigidbodyComponent* CreateRigidbodyComponent(Instance& instance, const uint8_t* definition);
/// The instance's component, or null.
RigidbodyComponent* FindRigidbodyComponent(const Instance* instance);
/// Destroys the instance's component when it has one.
void RemoveRigidbodyComponent(const Instance& instance);

}  // namespace zyn
