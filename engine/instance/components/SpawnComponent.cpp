/*
 * Holds the one array of spawn components and the slot for the spawn entries service, both built
 * on first use.
 */
#include "engine/instance/components/SpawnComponent.h"
#include "engine/instance/components/SpawnEntries.h"

#include "engine/instance/Instance.h"

namespace zyn {

SpawnComponentStore& SpawnComponentArray() {
  static SpawnComponentStore array;
  return array;
}

SpawnComponent* CreateSpawnComponent(Instance& instance, const void* spawnRecord) {
  if (spawnRecord == nullptr) return nullptr;
  // The component keeps the record's pointer, not a copy, so the record has to outlive it.
  return SpawnComponentArray().Add(instance.handle.slotIndex, instance.handle.uniqueId, spawnRecord);
}

}  // namespace zyn

namespace zyn {

ServiceSlot<SpawnEntries>& SpawnEntriesSlot() {
  static LeastSpawnEntries least;
  static ServiceSlot<SpawnEntries> slot(least);
  return slot;
}

}  // namespace zyn
