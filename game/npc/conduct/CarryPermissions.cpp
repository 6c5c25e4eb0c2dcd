// The loose object an NPC would throw at a target, and its leave to attack from range.
#include "engine/instance/GameInstanceUtilities.h"
#include "engine/instance/Instance.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/conduct/CarryInteraction.h"
#include "game/npc/conduct/NpcCarryOperations.h"
#include "game/npc/squads/Squad.h"

zyn::Instance* NpcCarryOperations::FindThrowObject(NpcComponent& npc, zyn::Instance&) {
  return npc.FindUsableObject(kCarryInteraction, 0, nullptr);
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
