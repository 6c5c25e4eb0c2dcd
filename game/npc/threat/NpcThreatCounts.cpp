/*
 * Keeps a single set of counters, created on first use and handed out by reference for callers to
 * increment, and writes them to the log as one line.
 */
#include "game/npc/threat/NpcThreatCounts.h"

#include <cstdio>
#include <string>

#include "engine/core/log/Log.h"
#include "game/npc/threat/RecentThreats.h"

NpcThreatCounts& GetNpcThreatCounts() {
  static NpcThreatCounts counts;
  return counts;
}

void LogNpcThreatSummary() {
  const NpcThreatCounts& counts = GetNpcThreatCounts();
  std::string heard;
  for (uint32_t kind = 0; kind < NpcThreatCounts::kStimulusKinds; ++kind) {
    // Kinds never heard are left out, so three of kind 0 and two of kind 5 read "0: 3, 5: 2".
    if (counts.heardByKind[kind] == 0) continue;
    char item[32];
    std::snprintf(item, sizeof item, "%s%u: %u", heard.empty() ? "" : ", ", kind, counts.heardByKind[kind]);
    heard += item;
  }
  zyn::Log("[NPC] threat: state changes %u, stimuli heard by kind (%s), targets set %u, combat starts %u, contacts %u"
           ", aim dodges %u, assaults %u, incapacitations %u, attackers recorded %u, recent threats %u",
           counts.stateChanges, heard.empty() ? "none" : heard.c_str(), counts.targetsSet, counts.combatStarts,
           counts.contacts, counts.aimEvasions, counts.assaults, counts.incapacitations, counts.attackersRecorded,
           RecentThreats::Get().used);
}
