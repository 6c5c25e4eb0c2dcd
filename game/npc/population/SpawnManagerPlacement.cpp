/*
 * Vets a spawn manager's record where it lies and returns the same pointer, not a copy, so the
 * section must outlive its use.
 */
#include "game/npc/population/SpawnManagerPlacement.h"

#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"
#include "game/npc/population/PopulationSeconds.h"

const SpawnManagerPlacement* AsCheckedSpawnManagerPlacement(const void* at, const void* section, size_t size,
                                                            const char** why) {
  const auto* p = static_cast<const SpawnManagerPlacement*>(at);
  // Must come first: the tests below read fields, which is valid only once the record is known to
  // lie inside the section.
  if (p == nullptr || !zyn::ElementsInsideSection(p, 1, section, size)) {
    zyn::RefuseLoaded(why, "spawn manager: its record lies outside the unit's data");
    return nullptr;
  }
  if (!UsablePopulationSeconds(p->cooldown) || !UsablePopulationSeconds(p->cullInterval)) {
    zyn::RefuseLoaded(why, "spawn manager: a time is not a usable number of seconds");
    return nullptr;
  }
  const SpawnList* list = p->spawnList.Get();
  // A record without a list passes; a bad list refuses the whole record, with the reason left by
  // the list's own check.
  if (list != nullptr && AsCheckedSpawnList(list, section, size, why) == nullptr) return nullptr;
  return p;
}
