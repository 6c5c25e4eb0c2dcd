/*
 * Checks spawn data against the graph block and turns stored indices into live records, giving
 * null when a reference or index does not hold.
 */
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"

#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/npc/UnitNpcPoints.h"
#include "game/npc/markers/UnitMarkers.h"

namespace zyn::nodes {

const SpawnList* ReferencedSpawnList(const ActionGraphInstance& graph, const uint8_t* data, uint32_t at) {
  // Only the count word is checked here, because the extent of the entries is unknown until the
  // count has been read.
  const auto* list = ReferencedRecord<SpawnList>(graph, data, at, sizeof(uint32_t));
  if (list == nullptr || list->count == 0 || list->count > kMostDataRecords) return nullptr;
  const GraphDataBlock& block = graph.blockUnderConstruction;
  if (!block.HoldsRecord(list->entries, size_t{sizeof(SpawnListEntry)} * list->count)) return nullptr;
  // A null placement passes, but a single placement outside the block rejects the whole list, so
  // callers never get a partly valid one.
  for (const SpawnListEntry& entry : list->Entries()) {
    const void* placement = entry.placement.Get();
    if (placement != nullptr && !block.HoldsRecord(placement, kSpawnPlacementMinBytes)) return nullptr;
  }
  return list;
}

UseRecord* FindSpawnPoint(const SpawnPointEntry& entry) {
  const StreamUnit* unit = FindStreamUnit(entry.unitId);
  if (unit == nullptr || entry.index < 0 ||
      static_cast<uint32_t>(entry.index) >= GetUnitNpcPoints().SpawnPointCount(*unit))
    return nullptr;
  return GetUnitUseRecord(entry.index, entry.unitId);
}

Instance* GetMemberInstance(const NpcGenerator& generator, uint32_t index) {
  return index < generator.children.Count() ? GetInstance(generator.children[index].handle) : nullptr;
}

}  // namespace zyn::nodes
