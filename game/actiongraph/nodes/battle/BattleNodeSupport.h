#pragma once
// What the battle node families share: the records a node's data points at, checked once
// against the graph block when the node is built; the conductor's individuals as NPCs with
// the group filter every family applies; and the user-data objects (generators, spawn and
// hunt managers, squads) an instance-id input names.
//
//   const DataSpan<SpawnPointEntry> points = ReferencedArray<SpawnPointEntry>(graph, data, 8, 12);
//   for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i)
//     if (NpcComponent* npc = LiveNpcAt(conductor, i); npc != nullptr && GroupMatches(group, *npc)) ...

#include <cstdint>

#include "engine/core/Ptr32.h"
#include "game/actiongraph/nodes/NodeSupport.h"
#include "game/npc/BattleConductor.h"
#include "game/npc/NpcComponent.h"
#include "game/npc/population/HuntManager.h"
#include "game/npc/population/NpcGenerator.h"
#include "game/npc/population/SpawnManager.h"
#include "game/npc/population/SpawnList.h"
#include "game/npc/population/SpawnMarkups.h"

namespace zyn::nodes {

/// A counted array of records that a node's data points at, inside the graph block.
template <class T>
struct DataSpan {
  const T* items = nullptr;
  uint32_t count = 0;
};

/// Counts beyond this many records name no list (no table of a level is that long).
inline constexpr uint32_t kMostDataRecords = 4096;

/// The array whose count is the word at `countAt` and whose reference is the word at `listAt`
/// of the data record; empty when the reference is null, the count too large, or the records
/// do not lie whole and aligned in the block of the graph under construction.
template <class T>
DataSpan<T> ReferencedArray(const ActionGraphInstance& graph, const uint8_t* data, uint32_t countAt, uint32_t listAt) {
  const uint32_t count = Read<uint32_t>(data, countAt);
  const T* items = Ptr32<const T>::FromWord(Read<uint32_t>(data, listAt)).Get();
  if (count == 0 || count > kMostDataRecords || items == nullptr ||
      !graph.blockUnderConstruction.HoldsRecord(items, size_t{sizeof(T)} * count))
    return {};
  return {items, count};
}

/// The record the word at `at` of the data record points at, when `bytes` of it lie aligned in
/// the graph block; else null.
template <class T>
const T* ReferencedRecord(const ActionGraphInstance& graph, const uint8_t* data, uint32_t at,
                          size_t bytes = sizeof(T)) {
  const T* record = Ptr32<const T>::FromWord(Read<uint32_t>(data, at)).Get();
  return record != nullptr && graph.blockUnderConstruction.HoldsRecord(record, bytes) ? record : nullptr;
}

/// The spawn list (spawn description) the word at `at` points at: its count and entries whole
/// in the graph block, each entry's placement null or inside it too; else null.
const SpawnList* ReferencedSpawnList(const ActionGraphInstance& graph, const uint8_t* data, uint32_t at);

/// A spawn (or despawn) point of a stream unit as node data lists it: 8 bytes.
struct SpawnPointEntry {
  uint16_t unitId;
  uint16_t unused;
  int32_t index;
};
static_assert(sizeof(SpawnPointEntry) == 8);

/// The spawn list once over: level data asks for no count.
inline constexpr int32_t kWholeSpawnList = -1;

/// The spawn options a graph passes through to every spawn: the unit-activation flag and its
/// two values (a byte, a 16-bit and a 32-bit field from `at`).
struct SpawnOptions {
  bool activate = false;
  int32_t first = 0;
  int32_t second = 0;
};
inline SpawnOptions ReadSpawnOptions(const uint8_t* data, uint32_t at) {
  return {Flag(data, at), Read<uint16_t>(data, at + 2), Read<int32_t>(data, at + 4)};
}

/// The spawn point an entry names when its unit is loaded and the index lies within the
/// unit's points; else null.
UseRecord* FindSpawnPoint(const SpawnPointEntry& entry);

/// A counted list of at most N handles; what does not fit is dropped.
template <uint32_t N>
struct HandleQueue {
  InstanceHandle items[N] = {};
  uint32_t count = 0;

  bool Full() const { return count >= N; }
  bool Holds(InstanceHandle handle) const {
    for (uint32_t i = 0; i < count; ++i)
      if (items[i] == handle) return true;
    return false;
  }
  void Push(InstanceHandle handle) {
    if (!Full()) items[count++] = handle;
  }
  /// Removes entry i: the last entry moves into its place.
  void RemoveAt(uint32_t i) {
    items[i] = items[--count];
    items[count] = {0, 0};
  }
  InstanceHandle PopBack() {
    const InstanceHandle last = items[--count];
    items[count] = {0, 0};
    return last;
  }
};

/// True on an input-written activation that wrote the input.
inline bool Fired(const ActionGraphNode& node, uint32_t reason, uint32_t input) {
  return reason == kActivateInputWritten && Written(node, input);
}

/// A negative filter matches every group.
inline bool GroupMatches(int32_t filter, const NpcComponent& npc) { return filter < 0 || npc.spawnGroupId == filter; }

/// The NPC of individual i when it has one and is not dead; else null.
inline NpcComponent* LiveNpcAt(const BattleConductor& conductor, uint32_t i) {
  NpcComponent* npc = GetInstanceNpcComponent(conductor.GetIndividualAt(i));
  return npc != nullptr && !npc->dead ? npc : nullptr;
}

/// The generator of the instance (object family 47), or null (also for no instance).
inline NpcGenerator* GeneratorOf(const Instance* instance) {
  return instance != nullptr ? GetGeneratorOfInstance(instance) : nullptr;
}
/// The spawn manager (family 46) and hunting ground (family 45) of the instance, or null.
inline SpawnManager* SpawnManagerOf(const Instance* instance) {
  return instance != nullptr ? GetSpawnManagerOfInstance(instance) : nullptr;
}
inline HuntManager* HuntManagerOf(const Instance* instance) {
  return instance != nullptr ? GetHuntManagerOfInstance(instance) : nullptr;
}
/// The live instance of the generator's member at the index (below its member count), or null.
Instance* GetMemberInstance(const NpcGenerator& generator, uint32_t index);

/// An instance input that drops its cached handle whenever it is written (the battle families'
/// rule), resolved with id 0 naming the graph's owner.
class InstanceInput {
 public:
  void Bind(ActionGraphNode& node, uint32_t input, uint32_t introId) {
    input_ = input;
    node.BindUnsignedInput(input, &ref_.introId, introId);
  }
  /// Drops the cache when the input was written in this activation.
  void Refresh(const ActionGraphNode& node) {
    if (Written(node, input_)) ref_.cached = {0, 0};
  }
  Instance* Get(const ActionGraphNode& node) { return Resolve(node, ref_); }
  /// The instance, null for id 0 (an optional instance).
  Instance* GetIfSet(const ActionGraphNode& node) {
    bool changed = false;
    return node.ResolveInstanceRefIfSet(ref_, &changed);
  }
  /// Looks the id up afresh.
  Instance* Fresh(const ActionGraphNode& node) {
    ref_.cached = {0, 0};
    return Get(node);
  }
  uint32_t Id() const { return ref_.introId; }

 private:
  AGInstanceRef ref_;
  uint32_t input_ = 0;
};

}  // namespace zyn::nodes
