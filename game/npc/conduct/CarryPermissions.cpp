// The loose object an NPC would throw at a target, and its leave to attack from range.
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
  if (skipConductor || npc.unrestrictedAttacks) return true;
  return BattleConductor::Get().RequestAttackChannel(npc.instance, &target, attackType, AttackChannelMode::kAskOnly,
                                                     false, -1.0f);
}
