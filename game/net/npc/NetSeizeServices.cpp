/*
 * Forwards the seize code's network requests to NetSeize's static functions and the session clock,
 * and holds no seize state of its own.
 */
#include "game/net/npc/NetSeizeServices.h"

#include <cstdint>

#include "game/net/npc/NetSeize.h"
#include "game/net/session/NetManagerBase.h"
#include "game/net/session/NetSessionQueries.h"

namespace zyn {

// Offline, the session clock is not read at all.
uint64_t NetSeizeServices::NetworkTimeMs() { return NetManagerBase::IsOnline() ? GetSessionTime() : 0; }

bool NetSeizeServices::CreateNetSeize(Instance& npc, Instance& player, int32_t attackIndex, bool npcIsAttacker,
                                      uint64_t startTime) {
  return NetSeize::Create(&npc, &player, attackIndex, npcIsAttacker, startTime);
}

NetSeizeLink* NetSeizeServices::FindNetSeize(Instance& npc, Instance* player) { return NetSeize::Find(npc, player); }

}  // namespace zyn
