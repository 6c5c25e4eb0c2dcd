/*
 * Draws weighted entries from spawn lists and checks that raw list data lies inside its section
 * before it is used in place.
 */
#include "game/npc/population/SpawnList.h"

#include "engine/core/random/Random.h"
#include "engine/instance/objects/LoadedSpan.h"
#include "game/components/inventory/LoadedDataChecks.h"

uint32_t SpawnList::TotalWeight() const {
  uint32_t total = 0;
  for (const SpawnListEntry& entry : Entries()) total += entry.weight;
  return total;
}

// With weights 2, 0 and 3 the total is 5; a draw of 3 passes the first entry and becomes 1, passes
// the zero weight, and falls within the third. `accept` runs in both passes, so it must answer the
// same each time or the total no longer fits the walk.
const SpawnListEntry* SpawnList::RandomByWeight(bool (*accept)(const SpawnListEntry&)) const {
  uint32_t total = 0;
  for (const SpawnListEntry& entry : Entries())
    if (accept == nullptr || accept(entry)) total += entry.weight;
  if (total == 0) return nullptr;
  uint32_t r = zyn::RandomBelow(total);
  for (const SpawnListEntry& entry : Entries()) {
    if (accept != nullptr && !accept(entry)) continue;
    if (r < entry.weight) return &entry;
    r -= entry.weight;
  }
  return nullptr;
}

// The order matters: the count is checked before it is read, and the entries before the loop walks
// them.
const SpawnList* AsCheckedSpawnList(const void* list, const void* section, size_t size, const char** why) {
  const auto* count = static_cast<const uint32_t*>(list);
  if (count == nullptr || !zyn::ElementsInsideSection(count, 1, section, size)) {
    zyn::RefuseLoaded(why, "spawn list: its count lies outside the section");
    return nullptr;
  }
  const auto* spawnList = static_cast<const SpawnList*>(list);
  if (!zyn::ElementsInsideSection(spawnList->entries, *count, section, size)) {
    zyn::RefuseLoaded(why, "spawn list: its entries run past the section");
    return nullptr;
  }
  for (const SpawnListEntry& entry : spawnList->Entries()) {
    const void* placement = entry.placement.Get();
    if (placement != nullptr && !zyn::SpanInsideSection(placement, 1, kSpawnPlacementMinBytes, section, size)) {
      zyn::RefuseLoaded(why, "spawn list: an entry's placement lies outside the section");
      return nullptr;
    }
  }
  return spawnList;
}
