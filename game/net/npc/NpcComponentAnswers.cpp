/*
 * Applies replicated NPC state to the local instance and reads its weapon state back. Most calls
 * look up the instance's NpcComponent anew and, when there is none, answer false or 0 or change
 * nothing. The variable setters go through the instance handle instead, so they do not depend on
 * the component. NetAINpcSlot supplies the slot through which these answers are reached.
 */
#include <cstdint>

#include "engine/core/math/Vector.h"
#include "engine/core/variables/VariableRef.h"
#include "engine/instance/Instance.h"
#include "engine/navigation/NavMover.h"
#include "game/net/npc/NetAINpc.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/statecontrol/StateControl.h"

namespace zyn {

namespace {

// The used object's entry as a duplica keeps it: no interaction id, slot or use limit of its
// own (the host decides those), first in the list.
constexpr int32_t kNoInteraction = 0;
constexpr int32_t kAnySlot = -1;
constexpr int32_t kNoLimit = -1;

}  // namespace

bool NpcComponentAnswers::ReadWeaponSlot(Instance& npc, uint32_t slot, uint32_t* weapon, int8_t* weaponId) {
  const NpcComponent* component = GetInstanceNpcComponent(&npc);
  // On false neither output has been written, so the caller must not read them.
  if (component == nullptr || slot >= NpcComponent::kItemSlots) return false;
  *weapon = component->ItemNetHandle(slot);
  *weaponId = static_cast<int8_t>(component->weaponIds[slot]);
  return true;
}

uint32_t NpcComponentAnswers::CurrentWeapon(Instance& npc) {
  const NpcComponent* component = GetInstanceNpcComponent(&npc);
  // The current weapon's id shares the array with the item slots' ids, under an entry of its own.
  // A missing component also gives 0, so 0 alone does not prove that a component was read.
  return component != nullptr ? static_cast<uint32_t>(component->weaponIds[NpcComponent::kCurrentWeaponEntry]) : 0;
}

void NpcComponentAnswers::SetTargets(Instance& npc, Instance* current, Instance* best) {
  NpcComponent* component = GetInstanceNpcComponent(&npc);
  if (component == nullptr) return;
  // Forced: a client takes its targets only from its host.
  if (component->GetTarget() != current) component->SetTarget(current, true);
  // Each target is compared on its own, so repeating a pair that is already set forces nothing.
  if (component->GetAttackTarget() != best) component->SetAttackTarget(best, true);
}

void NpcComponentAnswers::SetVariableBool(Instance& npc, const char* name, bool value) {
  VariableRef(npc.handle, name).SetBool(value ? 1 : 0);
}

void NpcComponentAnswers::SetVariableInt(Instance& npc, const char* name, int32_t value) {
  VariableRef(npc.handle, name).SetInt(value);
}

void NpcComponentAnswers::SetVariableFloat(Instance& npc, const char* name, float value) {
  VariableRef(npc.handle, name).SetFloat(value);
}

void NpcComponentAnswers::SetOrientMode(Instance& npc, uint32_t mode) {
  NpcComponent* component = GetInstanceNpcComponent(&npc);
  if (component == nullptr) return;
  NpcLocomotion& locomotion = component->locomotion;
  // Mode 2 clears the facing target and the desired direction but leaves orientedMovement as it
  // was. Mode 1 turns oriented movement on, and every other value turns it off. The locomotion
  // fields are written even without a mover.
  if (mode == 2) {
    locomotion.facingTarget = {};
    if (locomotion.mover != nullptr) locomotion.mover->SetDesiredDirection({});
    return;
  }
  locomotion.orientedMovement = mode == 1;
  if (locomotion.mover != nullptr) locomotion.mover->SetOrientedMovement(mode == 1);
}

void NpcComponentAnswers::TurnTo(Instance& npc, float radians) {
  if (NpcComponent* component = GetInstanceNpcComponent(&npc)) component->SetTurnAngle(radians, true, false);
}

void NpcComponentAnswers::SetJumpTimeInAir(Instance& npc, float seconds) {
  if (NpcComponent* component = GetInstanceNpcComponent(&npc)) component->locomotion.SetTimeInAir(seconds, true);
}

bool NpcComponentAnswers::SetWeaponSlot(Instance& npc, uint32_t slot, uint32_t weapon, int8_t weaponId) {
  NpcComponent* component = GetInstanceNpcComponent(&npc);
  // The braces take the id before the net handle, the reverse of the parameter order here. False
  // means either no component or a false answer from EquipFromNetwork.
  return component != nullptr && component->EquipFromNetwork({slot, weaponId, weapon});
}

void NpcComponentAnswers::SelectWeapon(Instance& npc, int32_t weaponId) {
  if (NpcComponent* component = GetInstanceNpcComponent(&npc)) component->SelectWeapon(weaponId);
}

void NpcComponentAnswers::UseObject(Instance& npc, Instance& object) {
  NpcComponent* component = GetInstanceNpcComponent(&npc);
  // An index of 0 or more means the object is already listed, so a repeated use adds no second
  // entry.
  if (component == nullptr || component->UsedObjectIndex(&object) >= 0) return;
  component->AddUsedObject(&object, kNoInteraction, true, false, kAnySlot, kNoLimit, false, true);
}

void NpcComponentAnswers::TakeTransition(Instance& npc, uint16_t index) {
  NpcComponent* component = GetInstanceNpcComponent(&npc);
  // Controller 0 is the one whose transitions NetTransitionQueue queues, so the index must be
  // applied to the same controller here.
  StateControl* control = component != nullptr && component->stateControl != nullptr
                              ? component->stateControl->Controller(0)
                              : nullptr;
  if (control != nullptr) control->TakeTransitionByIndex(index);
}

void NpcComponentAnswers::SetCoverActive(Instance& npc, uint32_t, uint32_t, bool active) {
  // The cover point itself is the host's to reserve; the duplica shows where its NPC stands.
  SetVariableBool(npc, "npc_at_cover", active);
}

// Both statics are built on the first call. The answers come first because the slot is constructed
// from them, and they are therefore destroyed after it.
ServiceSlot<NetAINpc>& NetAINpcSlot() {
  static NpcComponentAnswers answers;
  static ServiceSlot<NetAINpc> slot(answers, ServiceDefault::kReal);
  return slot;
}

}  // namespace zyn
