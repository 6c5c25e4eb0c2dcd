// The population's counts and the slots of what it asks of the layers above.
#include "engine/core/log/Log.h"
#include "engine/instance/objects/ObjectTable.h"
#include "game/npc/population/InSightClientBase.h"
#include "game/npc/population/PopulationCounts.h"
#include "game/npc/population/PopulationShell.h"
#include "game/npc/population/SpawnViews.h"

namespace {

PopulationCounts g_populationCounts;  // main thread only

}  // namespace

// The fallback is declared before the slot, so it is built first and destroyed last; the slot
// never outlives it. Being function statics, both are built on the first call, whichever file
// makes it. The two slots below follow the same pattern.
zyn::ServiceSlot<SpawnViews>& SpawnViewsSlot() {
  static LeastSpawnViews least;
  static zyn::ServiceSlot<SpawnViews> slot(least);
  return slot;
}

zyn::ServiceSlot<InSightClientBase>& InSightClientSlot() {
  static LeastInSightClient least;
  static zyn::ServiceSlot<InSightClientBase> slot(least);
  return slot;
}

zyn::ServiceSlot<PopulationShell>& PopulationShellSlot() {
  static LeastPopulationShell least;
  static zyn::ServiceSlot<PopulationShell> slot(least);
  return slot;
}

// The result goes back unchanged, as it tells the caller whether a ReleaseObject is owed.
bool LeastPopulationShell::RequestObject(uint32_t objectId) { return zyn::RequestObjectLoadDefault(objectId, 0); }

void LeastPopulationShell::ReleaseObject(uint32_t objectId) { zyn::ReleaseObject(objectId); }

PopulationCounts& GetPopulationCounts() { return g_populationCounts; }

// The arguments follow the order of the format's placeholders, not that of the struct, so a new
// counter has to be added at the same position in both.
void LogPopulationSummary() {
  const PopulationCounts& c = g_populationCounts;
  zyn::Log("[NPC] population: squad spawns %u, generator %u (lost %u), spawn manager %u (culled %u), hunt %u, "
           "corpses %u (removed %u); spawned %u (births failed %u), squads merged %u, disbanded %u",
           c.squadSpawns, c.generatorSpawns, c.generatorLost, c.managerSpawns, c.managerCulled, c.huntSpawns, c.corpses,
           c.corpsesRemoved, c.spawned, c.birthsFailed, c.squadMerges, c.squadDisbands);
}
