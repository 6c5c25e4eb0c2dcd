/*
 * Validates a generator's settings inside its object's data, outermost first: the fixed part, its
 * intervals, the two tables and finally each spawn list. A pointer is followed only after the
 * bytes holding it have been checked. The first failure returns null with a reason, and success
 * returns the same address, uncopied.
 */
#include "game/npc/population/GeneratorPlacement.h"

#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"
#include "game/npc/population/PopulationSeconds.h"

namespace {

bool ListFits(const SpawnList* list, const void* section, size_t size, const char** why) {
  // An absent list is acceptable; a refused one leaves its own reason in `why`.
  return list == nullptr || AsCheckedSpawnList(list, section, size, why) != nullptr;
}

}  // namespace

const GeneratorPlacement* AsCheckedGeneratorPlacement(const void* at, const void* section, size_t size,
                                                      const char** why) {
  const auto* p = static_cast<const GeneratorPlacement*>(at);
  if (p == nullptr || !zyn::ElementsInsideSection(p, 1, section, size)) {
    zyn::RefuseLoaded(why, "generator: its settings lie outside the object's data");
    return nullptr;
  }
  if (!UsablePopulationSeconds(p->intervalMin) || !UsablePopulationSeconds(p->intervalMax) || !UsablePopulationSeconds(p->burstPauseMin) ||
      !UsablePopulationSeconds(p->burstPauseMax)) {
    zyn::RefuseLoaded(why, "generator: an interval is not a usable number of seconds");
    return nullptr;
  }
  // With a count of 0 the pointer is not examined, so an empty table may have any address.
  if (p->markupCount != 0 && !zyn::ElementsInsideSection(p->markups.Get(), p->markupCount, section, size)) {
    zyn::RefuseLoaded(why, "generator: its markup references lie outside the object's data");
    return nullptr;
  }
  if (p->listCount != 0 && !zyn::ElementsInsideSection(p->lists.Get(), p->listCount, section, size)) {
    zyn::RefuseLoaded(why, "generator: its spawn list table lies outside the object's data");
    return nullptr;
  }
  // The loop reads the table's entries, so it must follow the bounds check above.
  for (uint32_t i = 0; i < p->listCount; ++i)
    if (!ListFits(p->lists.Get()[i].Get(), section, size, why)) return nullptr;
  if (!ListFits(p->preferredList.Get(), section, size, why)) return nullptr;
  return p;
}
