/*
 * Keeps the ragdoll components in one shared store, looked up by the owner's slot index and unique
 * id. A component is added first and set up second, and it stays only if both succeed. Messages
 * and queries find the component again by the instance's handle, and do nothing or give 0 when
 * there is none.
 */
#include "game/physics/components/RagdollComponentArray.h"

#include "engine/instance/Instance.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/ragdolls/Ragdoll.h"
#include "game/physics/components/PhysicsComponentKeys.h"
#include "game/physics/effects/PhysicsPushMessage.h"

namespace zyn {

namespace {

// The frame's ragdoll pass: driven bones follow the animation.
class RagdollUpdater final : public ComponentUpdater {
 public:
  void UpdateComponent(ComponentArrayBase&, uint16_t slot, ComponentPass pass, float, void*) override {
    if (pass != ComponentPass::kUpdate) return;
    // The ragdoll pointer is null until Setup has succeeded, so it is tested before driving.
    if (Ragdoll* ragdoll = RagdollComponentArray().FindUnchecked(slot)->GetRagdoll()) ragdoll->DriveBones();
  }
};

RagdollUpdater g_ragdollUpdater;

}  // namespace

RagdollComponentStore& RagdollComponentArray() {
  static RagdollComponentStore array;
  array.DrawKeysFrom(PhysicsComponentKeyStream());
  array.updater = &g_ragdollUpdater;
  return array;
}

void ConstructRagdollComponentArray() { RagdollComponentArray().Construct("RagdollComponentArray"); }

RagdollComponent* CreateRagdollComponent(Instance& instance, const RagdollDesc& data) {
  RagdollComponent* component = RagdollComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId);
  // A failed Add returns before Setup, so a second create on the same instance leaves its existing
  // ragdoll and bone map alone.
  if (component == nullptr) return nullptr;
  if (!component->Setup(data)) {
    // A refused description takes the new component out again, which frees the slot for a later
    // create with another description.
    RagdollComponentArray().Remove(instance.handle.slotIndex);
    return nullptr;
  }
  return component;
}

RagdollComponent* FindRagdollComponent(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  return RagdollComponentArray().Find(instance->handle.slotIndex, instance->handle.uniqueId);
}

void RemoveRagdollComponent(const Instance& instance) {
  // Remove is given no unique id, so the lookup confirms first that the slot still belongs to this
  // instance.
  if (FindRagdollComponent(&instance) != nullptr) RagdollComponentArray().Remove(instance.handle.slotIndex);
}

void RouteRagdollMessage(Instance& instance, uint32_t messageId, const void* data) {
  if (RagdollComponent* component = FindRagdollComponent(&instance)) {
    component->HandlePush(messageId, static_cast<const PhysicsPushMessage*>(data));
  }
}

uintptr_t RagdollQuery(Instance& instance, uint32_t queryId) {
  if (queryId != kRagdollBoneDataQuery) return 0;
  const RagdollComponent* component = FindRagdollComponent(&instance);
  if (component == nullptr || component->GetRagdoll() == nullptr) return 0;
  // The query data is read as a body only after the query id has matched, because its type depends
  // on the query.
  return component->GetRagdoll()->FindBoneData(static_cast<const PhysicsBody*>(Instance::QueryData()));
}

}  // namespace zyn
