#pragma once
// What NPC population has done this run, for the main job's population line.
//
//   ++GetPopulationCounts().squadSpawns;
//   LogPopulationSummary();

#include <cstdint>

struct PopulationCounts {
  uint32_t spawned = 0;       ///< instances made by the spawn services
  uint32_t birthsFailed = 0;  ///< births the spawn services asked for that failed
  uint32_t squadSpawns = 0;   ///< members squads spawned
  uint32_t squadMerges = 0;   ///< squads that handed their members to another
  uint32_t squadDisbands = 0;
  uint32_t generatorSpawns = 0;
  uint32_t generatorLost = 0;
  uint32_t managerSpawns = 0;
  uint32_t managerCulled = 0;
  uint32_t huntSpawns = 0;
  uint32_t corpses = 0;
  uint32_t corpsesRemoved = 0;
};

PopulationCounts& GetPopulationCounts();
/// "[NPC] population: squad spawns Q, generator G (lost L), spawn manager S (culled C), hunt H,
/// corpses K (removed X)", then the spawn services' own counts.
void LogPopulationSummary();
