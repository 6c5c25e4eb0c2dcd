/*
 * Checks a hunt record in loaded unit data before its pointers are followed, and returns it in
 * place as a typed pointer. The check goes outward: the record itself, its region and species
 * array, then each species through SpeciesFits. The first failure ends it with null, after
 * RefuseLoaded was given the reason.
 */
#include "game/npc/population/HuntPlacement.h"

#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"
#include "game/npc/population/PopulationSeconds.h"

namespace {

// Null is accepted, as a region is optional.
bool RegionFits(const SpawnProximity* region, const void* section, size_t size) {
  return region == nullptr || zyn::ElementsInsideSection(region, 1, section, size);
}

bool SpeciesFits(const HuntSpecies& species, const void* section, size_t size, const char** why) {
  if (!UsablePopulationSeconds(species.respawnSeconds) || species.respawnSeconds < 0.0f)
    return zyn::RefuseLoaded(why, "hunt: a species' respawn interval is not a usable number of seconds");
  if (!RegionFits(species.ownRegion.Get(), section, size))
    return zyn::RefuseLoaded(why, "hunt: a species' region lies outside the unit's data");
  // The sign is tested before the cast, since -1 would become a huge unsigned count. With a count
  // of 0 the pointer is not looked at.
  if (species.spawnerCount < 0 ||
      (species.spawnerCount != 0 &&
       !zyn::ElementsInsideSection(species.spawners.Get(), static_cast<uint64_t>(species.spawnerCount), section, size)))
    return zyn::RefuseLoaded(why, "hunt: a species' spawner references lie outside the unit's data");
  return true;
}

}  // namespace

const HuntPlacement* AsCheckedHuntPlacement(const void* at, const void* section, size_t size, const char** why) {
  const auto* p = static_cast<const HuntPlacement*>(at);
  if (p == nullptr || !zyn::ElementsInsideSection(p, 1, section, size)) {
    zyn::RefuseLoaded(why, "hunt: its record lies outside the unit's data");
    return nullptr;
  }
  if (!RegionFits(p->region.Get(), section, size)) {
    zyn::RefuseLoaded(why, "hunt: its region lies outside the unit's data");
    return nullptr;
  }
  if (p->speciesCount < 0 ||
      (p->speciesCount != 0 &&
       !zyn::ElementsInsideSection(p->species.Get(), static_cast<uint64_t>(p->speciesCount), section, size))) {
    zyn::RefuseLoaded(why, "hunt: its species records lie outside the unit's data");
    return nullptr;
  }
  // Species() may be walked only now that the array is known to lie in the section.
  for (const HuntSpecies& species : p->Species())
    if (!SpeciesFits(species, section, size, why)) return nullptr;
  return p;
}
