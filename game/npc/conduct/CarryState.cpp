// The carried object's hold and carry state, whether it is ready to be thrown, and the
// drop's carry steps.
#include "engine/core/variables/VariableRecords.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/InstancePhysicsWorld.h"
#include "engine/instance/hierarchy/HierarchyComponent.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/conduct/CarryInteraction.h"
#include "game/npc/conduct/NpcCarryOperations.h"
#include "game/physics/components/RagdollComponentArray.h"
#include "game/player/Player.h"

namespace {

constexpr const char kHeldObjectVariable[] = "npc_heldobject";

// RefreshCarryState only changes the field, so callers publish once after their last refresh and
// the variable skips the values in between.
void PublishCarryValue(const NpcComponent& npc) {
  if (npc.instance != nullptr) zyn::VariableRef(npc.instance->handle, kHeldObjectVariable).SetFloat(npc.carryValue);
}

}  // namespace

void RefreshCarryState(NpcComponent& npc, zyn::Instance* object, bool holding) {
  const zyn::CarryInteraction* carry = CarryInteractionOf(npc, object);
  if (carry != nullptr) {
    // Only a change of hold names the user and runs the assignments; a repeat with the same flag
    // just refreshes carryValue. The comparison needs the old carriesAttached, which is why that
    // field is written last.
    if (holding != npc.carriesAttached) {
      npc.NameInteractUser(object, holding);
      const zyn::StoredVariableAssignment* assignments = carry->assignments.Get();
      for (uint32_t i = 0; i < carry->AssignmentCount(); ++i)
        zyn::ApplyStoredVariableAssignment(assignments[i], npc.instance, !holding);
    }
    npc.carryValue = carry->carryValue;
  } else {
    npc.carryValue = 0.0f;
  }
  npc.carriesAttached = holding;
}

void StoreCarriedObject(NpcComponent& npc, zyn::Instance* object, bool holding) {
  zyn::Instance* previous = zyn::GetInstance(npc.carriedObject);
  // The old object is let go first, which also clears carriesAttached. Swapping held A for held B
  // thus goes true, false, true, and B's assignments run; without this step B would compare true
  // with true and be skipped.
  if (previous != nullptr && previous != object) RefreshCarryState(npc, previous, false);
  npc.carriedObject = object != nullptr ? object->handle : zyn::InstanceHandle{0, 0};
  RefreshCarryState(npc, object, holding);
  PublishCarryValue(npc);
}

// An object that is merely named, not yet in the hand, answers null. The call can also change
// state, so a second call may answer null where the first did not.
zyn::Instance* NpcCarryOperations::CarriedObject(NpcComponent& npc) {
  zyn::Instance* object = zyn::GetInstance(npc.carriedObject);
  if (object == nullptr || !npc.carriesAttached) return nullptr;
  // Taken from its hands by someone else: the NPC lets it go, but it is still answered this once.
  if (zyn::HierarchyParentOf(object) != npc.instance) StoreCarriedObject(npc, nullptr, false);
  return object;
}

void NpcCarryOperations::SetCarriedObject(NpcComponent& npc, zyn::Instance* object) {
  // Named but not held: storing the same object later with holding true is the change that runs
  // its assignments.
  StoreCarriedObject(npc, object, false);
}

bool NpcCarryOperations::CarryReady(NpcComponent& npc) {
  zyn::Instance* object = CarriedObject(npc);
  if (object == nullptr) {
    // With nothing in the hand, a pending release is withdrawn.
    npc.throwReleaseDue = false;
    return false;
  }
  const bool character = GetInstanceNpcComponent(object) != nullptr || zyn::Player::Of(object) != nullptr;
  if (!character) return true;
  // A carried character is thrown as a ragdoll.
  return GetInstanceNpcComponent(object) != nullptr && zyn::FindRagdollComponent(object) != nullptr;
}

bool NpcCarryOperations::HasRigidBody(zyn::Instance& object) {
  return zyn::InstancePhysicsWorldSlot().Get().FindRigidBody(object) != nullptr;
}

void NpcCarryOperations::SetAttacking(NpcComponent& npc, int32_t kind, zyn::Instance* target) {
  npc.attackActionActive = target != nullptr;  // a throw is an attack action too (the weapon set follows it)
  npc.SetAttacking(target != nullptr, kind, target);
}

void NpcCarryOperations::ReleaseCarryLink(NpcComponent& npc, zyn::Instance& object) {
  RefreshCarryState(npc, &object, false);
  // The first refresh leaves carryValue at the object's own value; this one, with no object,
  // brings it to 0 before it is published. The hierarchy link is not touched here, as LetGo
  // detaches it.
  RefreshCarryState(npc, nullptr, false);
  PublishCarryValue(npc);
}

void NpcCarryOperations::LetGo(zyn::Instance& object, zyn::Instance& npc) {
  zyn::HierarchyComponent* links = zyn::HierarchyComponent::Of(&object);
  // An object that already hangs from another parent keeps that link.
  if (links != nullptr && links->parent == &npc) links->Detach();
}
