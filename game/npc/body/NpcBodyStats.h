#pragma once
// What the NPC bodies did this run, for the run's closing line: weapons equipped, items
// released, motion writes (and refusals), falls, landings and melee contacts. Each step bumps
// its own counter on the main thread; the benchmark logs them once.
//
//   ++GetNpcBodyStats().weaponsEquipped;

#include <cstdint>

struct NpcBodyStats {
  uint32_t weaponsEquipped = 0;
  uint32_t itemsReleased = 0;
  uint32_t motionWrites = 0;
  uint32_t motionWritesRefused = 0;
  uint32_t falls = 0;
  uint32_t landings = 0;
  uint32_t meleeContacts = 0;
};

/// The run's counters (one record for the whole program).
NpcBodyStats& GetNpcBodyStats();
/// Logs "[NPC] weapons equipped W, items released R, motion writes D (refused X), falls F,
/// landings L, melee contacts M".
void LogNpcBodyStats();
