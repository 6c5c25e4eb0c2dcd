/*
 * Walks the conductor's records as they stand, sorts their claimants into active and waiting, and
 * logs both sums beside the running totals of grants and refusals.
 */
#include "game/npc/conductor/ConductorCounts.h"

#include "engine/core/log/Log.h"
#include "game/npc/BattleConductor.h"

void LogConductorSummary(const BattleConductor& conductor) {
  uint32_t active = 0, waiting = 0;
  for (uint32_t r = 0; r < conductor.RecordCount(); ++r) {
    const EngagementRecord& record = conductor.RecordAt(r);
    // The conditional picks the counter to raise: three claimants of which two carry the waiting
    // flag give active 1, waiting 2.
    for (uint32_t i = 0; i < record.claimantCount; ++i)
      ++((record.claimants[i].flags & EngagementClaimant::kWaiting) != 0 ? waiting : active);
  }
  const ConductorCounts& counts = conductor.counts;
  zyn::Log("[NPC] conductor: assaulters admitted %u / refused %u, records %u, claimants active %u / waiting %u, "
           "channels granted %u / refused %u, tokens %u",
           counts.assaultersAdmitted, counts.assaultersRefused, conductor.RecordCount(), active, waiting,
           counts.channelsGranted, counts.channelsRefused, counts.tokensTaken);
}
