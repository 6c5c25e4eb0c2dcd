/*
 * Keeps one program-wide set of counters and turns it into a single log line. Callers increment
 * fields through the shared accessor, while ended steps come in through CountGoapStepEnd. The
 * summary formats the five per-kind rows into stack buffers, then logs them beside the plain
 * totals. Nothing here resets a counter, so the figures add up from program start.
 */
#include "game/npc/goap/GoapKindCounts.h"

#include <cstdio>

#include "engine/core/log/Log.h"
#include "game/npc/goap/GoapRecords.h"

namespace {

/// "total (kind: n, ...)" of one counter row into `out`.
void Describe(const uint32_t* counts, uint32_t kinds, char* out, size_t size) {
  uint32_t total = 0;
  for (uint32_t k = 0; k < kinds; ++k) total += counts[k];
  // snprintf returns the length it wanted, which may exceed the buffer, so `used` is checked
  // before each subtraction from `size`, which would otherwise wrap.
  int used = std::snprintf(out, size, "%u", total);
  // Counts {0, 3, 0, 2} give "5 (1: 3, 3: 2)"; an all-zero row gives just "0".
  const char* separator = " (";
  for (uint32_t k = 0; k < kinds && used > 0 && static_cast<size_t>(used) < size; ++k) {
    if (counts[k] == 0) continue;
    used += std::snprintf(out + used, size - static_cast<size_t>(used), "%s%u: %u", separator, k, counts[k]);
    separator = ", ";
  }
  if (total != 0 && used > 0 && static_cast<size_t>(used) < size) std::snprintf(out + used, size - static_cast<size_t>(used), ")");
}

}  // namespace

GoapKindCounts& GetGoapKindCounts() {
  static GoapKindCounts counts;
  return counts;
}

void CountGoapStepEnd(int32_t kind, int32_t status) {
  if (kind < 0 || static_cast<uint32_t>(kind) >= kGoapActionKinds) return;
  GoapKindCounts& counts = GetGoapKindCounts();
  // Any status but success counts as failed, even a running one, so call this only for ended
  // steps.
  ++(status == kGoapSucceeded ? counts.done : counts.failed)[kind];
}

void LogGoapKindSummary() {
  constexpr size_t kLine = 256;
  const GoapKindCounts& c = GetGoapKindCounts();
  char plans[kLine], checks[kLine], created[kLine], done[kLine], failed[kLine];
  // The kind count must match the row's array length, since Describe cannot check it.
  Describe(c.plans, kGoapGoalKinds, plans, kLine);
  Describe(c.goalChecks, kGoapGoalKinds, checks, kLine);
  Describe(c.created, kGoapActionKinds, created, kLine);
  Describe(c.done, kGoapActionKinds, done, kLine);
  Describe(c.failed, kGoapActionKinds, failed, kLine);
  zyn::Log("[NPC] actions: plans %s, goal checks %s, actions created %s, done %s, failed %s (by native kind); "
           "strikes %u, combos ended %u, charges %u, passes %u, attacks refused by the conductor %u, by the squad %u; "
           "waypoints reached %u, squad joins %u; flee re-plans %u; bursts %u, reloads %u, grenades %u, repositions %u, "
           "side steps %u, throws %u (taken from sources %u), shots refused for their line %u; stage motion booked: animation %u, physics %u, "
           "taken back %u",
           plans, checks, created, done, failed, c.strikes, c.combosEnded, c.charges, c.passes, c.conductorRefusals,
           c.squadRefusals, c.waypointsReached, c.squadJoins, c.fleeReplans, c.bursts, c.reloads, c.grenades, c.repositions,
           c.sideSteps, c.throws, c.sourceTakes, c.lineRefusals, c.animationMotionBooked,
           c.physicsMotionBooked, c.stageMotionTakenBack);
}
