#pragma once
// How many times NPCs left the ground and landed since start (or the last reset), for the
// main job's NPC line.
//
//   ++GetNpcFallCounts().falls;

#include <cstdint>

struct NpcFallCounts {
  uint32_t falls = 0;
  uint32_t landings = 0;
};

NpcFallCounts& GetNpcFallCounts();
