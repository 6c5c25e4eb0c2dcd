/*
 * Keeps one counter record for the whole program, built with every count at zero on first use, and
 * logs its totals without resetting them.
 */
#include "game/npc/body/NpcBodyStats.h"

#include "engine/core/log/Log.h"

NpcBodyStats& GetNpcBodyStats() {
  static NpcBodyStats stats;
  return stats;
}

void LogNpcBodyStats() {
  const NpcBodyStats& s = GetNpcBodyStats();
  zyn::Log("[NPC] weapons equipped %u, items released %u, motion writes %u (refused %u), falls %u, landings %u, "
           "melee contacts %u",
           s.weaponsEquipped, s.itemsReleased, s.motionWrites, s.motionWritesRefused, s.falls, s.landings,
           s.meleeContacts);
}
