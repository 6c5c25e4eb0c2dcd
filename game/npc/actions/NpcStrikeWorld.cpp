/*
 * Supplies the default strike behaviour: it turns an action request into a command ticket, stamps
 * finished attacks and tests routes from the NPC's own position. StrikeTicketStatus then reads how
 * such a ticket is doing.
 */
#include "game/npc/actions/NpcStrikeWorld.h"

#include "engine/instance/Instance.h"
#include "game/npc/NpcClock.h"

NpcRequestSlot LeastNpcStrikeWorld::PlayRequest(NpcComponent& npc, int32_t request) {
  NpcCommandData data;
  data.value = request;
  return npc.IssueCommand(NpcComponent::kRequestIdCommand, data);
}

void LeastNpcStrikeWorld::AttackFinished(NpcComponent& npc, int32_t attackType, int32_t kind, int32_t, float retryDelay,
                                         float) {
  const uint32_t now = NpcNow();
  npc.attack.lastAttackEnd = now;
  npc.attack.lastAttackType = attackType;
  npc.attack.hasAttacked = true;
  // A delay of zero or less makes the retry time equal to now; kinds other than these two leave
  // both retry times untouched.
  if (kind == kMeleeKind) npc.attack.meleeRetryTime = now + AttackMs(retryDelay);
  if (kind == kSeizeKind) npc.attack.seizeRetryTime = now + AttackMs(retryDelay);
}

bool LeastNpcStrikeWorld::RouteFits(NpcComponent& npc, const zyn::Vector3& to, int32_t maxSegments, int32_t maxLinks,
                                    float stretch) {
  if (!npc.hasMover) return false;  // no area to start from
  return npc.CanReach(npc.instance->position, to, maxSegments, nullptr, stretch, maxLinks, 0.0f);
}

int32_t StrikeTicketStatus(const NpcRequestSlot& ticket) {
  return ticket.link != nullptr ? ticket.link->status : ticket.status;
}

zyn::ServiceSlot<NpcStrikeWorld>& NpcStrikeWorldSlot() {
  // Declared before the slot built on it, so it is constructed first and destroyed last.
  static LeastNpcStrikeWorld least;
  static zyn::ServiceSlot<NpcStrikeWorld> slot(least);
  return slot;
}
