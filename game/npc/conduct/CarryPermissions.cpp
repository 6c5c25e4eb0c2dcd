// Whether a target lets an NPC throw things at it (and which object it asks for), and the
// NPC's leave to attack from range.
#include "engine/core/variables/VariableRecords.h"
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "game/components/interact/AttackInteraction.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/NpcSeams.h"
#include "game/npc/conduct/CarryInteraction.h"
#include "game/npc/conduct/NpcCarryOperations.h"
#include "game/npc/squads/Squad.h"
#include "game/player/senses/SenseWorld.h"

bool NpcCarryOperations::FindThrowObject(NpcComponent& npc, zyn::Instance& target, zyn::Instance** out) {
  const zyn::InteractionRecord* record = npc.FindInteraction(&target, kAttackInteraction);
  if (record == nullptr) return true;
  const auto& attack = *reinterpret_cast<const zyn::AttackInteraction*>(record);
  // In a session the target's own side does not throw at it.
  if (GetNpcNetwork().Role() != NpcNetRole::kOffline &&
      zyn::GetSenseWorld().AreAlliancesFriendly(attack.throwAlliance, npc.alliance))
    return false;
  if (attack.throwObjectCount == 0) return true;
  for (uint32_t i = 0; i < attack.ThrowConditionCount(); ++i)
    if (!zyn::EvaluateVariableCondition(attack.throwConditions.Get()[i].AsCondition(), npc.instance)) return false;
  if (out == nullptr) return true;
  // Only one named object can be looked for.
  if (attack.throwObjectCount > 1) return false;
  *out = npc.FindUsableObject(kCarryInteraction, 0, attack.throwVariable.Get());
  return *out != nullptr;
}

bool NpcCarryOperations::MayAttackFromRange(NpcComponent& npc, zyn::Instance& target, int32_t attackType, float range,
                                            bool needSquadSlot, bool skipConductor) {
  Squad* squad = GetSquadOfInstance(npc.GetSquadInstance());
  if ((squad != nullptr && squad->IsOnHoldWaypoint()) || CarriedObject(npc) != nullptr) return false;
  if (squad != nullptr && !squad->RequestAttack(npc, &target, range, false, false, false) && needSquadSlot) return false;
  BattleConductor& conductor = BattleConductor::Get();
  if (!skipConductor && !npc.unrestrictedAttacks &&
      !conductor.RequestAttackChannel(npc.instance, &target, attackType, AttackChannelMode::kAskOnly, false, -1.0f))
    return false;
  // A player that may not be attacked so is still fair game for an NPC shooting from cover.
  if (!conductor.CanAttackType(npc, target, attackType)) return zyn::IsPlayerObject(&target) && npc.inCover;
  return true;
}
