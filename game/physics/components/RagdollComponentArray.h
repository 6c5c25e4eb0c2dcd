#pragma once
// "RagdollComponentArray": the ragdoll components, at most 100, found by their owner's
// handle. The frame's ragdoll pass drives every ragdoll's bones.
//
//   zyn::ConstructRagdollComponentArray();                          // start-up
//   zyn::RagdollComponent* ragdoll = zyn::CreateRagdollComponent(instance, desc);
//   zyn::RouteRagdollMessage(instance, zyn::kPhysicsPushMessage, &push);
//   uintptr_t data = zyn::RagdollQuery(instance, zyn::kRagdollBoneDataQuery);   // in a query
//   zyn::RemoveRagdollComponent(instance);

#include <cstdint>

#include "engine/instance/componentcore/SparseArray.h"
#include "game/physics/components/RagdollComponent.h"

namespace zyn {

inline constexpr uint32_t kRagdollComponentCapacity = 100;

using RagdollComponentStore = SparseArray<RagdollComponent, kRagdollComponentCapacity>;

RagdollComponentStore& RagdollComponentArray();
/// Names and empties the array.
void ConstructRagdollComponentArray();
/// Adds the instance's component and sets it up from the description; null when the array
/// is full, the instance has one already or the description is refused.
RagdollComponent* CreateRagdollComponent(Instance& instance, const RagdollDesc& data);
RagdollComponent* FindRagdollComponent(const Instance* instance);
void RemoveRagdollComponent(const Instance& instance);
/// Hands a message to the instance's component (the physics push); the message stays the caller's.
void RouteRagdollMessage(Instance& instance, uint32_t messageId, const void* data);
/// Query 226 with the body as the query's argument: the data word of that body's bone;
/// 0 for other queries, no component or no such bone.
uintptr_t RagdollQuery(Instance& instance, uint32_t queryId);

}  // namespace zyn
