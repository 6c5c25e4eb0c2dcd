// The nodes that spawn NPCs for the battle conductor's fights at the spawn points a graph
// lists, or at spawn points near an instance, and send each new NPC's intro id.
//
//   4 AGBattleConductor_SpawnUsingSpawnPoint
//   5 AGBattleConductor_SpawnNearInstance

#include <cstdint>

#include "engine/core/random/Random.h"
#include "engine/instance/Instance.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"

namespace zyn::nodes {
namespace {

/// Input 0 spawns the description (data +16) at the first free point of the list (data +8,
/// +12), walked once from a random entry, with the group (input 1); sends the NPC's intro id.
/// No free point: nothing.
class AGBattleConductor_SpawnUsingSpawnPoint final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 28;
  AGBattleConductor_SpawnUsingSpawnPoint(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1),
        points_(ReferencedArray<SpawnPointEntry>(graph, data, 8, 12)),
        description_(ReferencedSpawnList(graph, data, 16)),
        options_(ReadSpawnOptions(data, 20)) {
    BindSignalInput(0);
    BindIntInput(1, &group_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Fired(*this, reason, 0) || description_ == nullptr || points_.count == 0) return;
    const uint32_t start = RandomBelow(points_.count);
    for (uint32_t k = 0; k < points_.count; ++k) {
      const SpawnPointEntry& entry = points_.items[(start + k) % points_.count];
      UseRecord* point = FindSpawnPoint(entry);
      if (point == nullptr || !BattleConductor::IsSpawnPointFree(*point)) continue;
      const Instance* npc = BattleConductor::SpawnAtPoint(*point, *description_, entry.unitId, kWholeSpawnList, nullptr,
                                                          group_, options_.activate, options_.first, options_.second);
      if (npc != nullptr) SendUnsigned(*this, 0, npc->uniqueId);
      return;
    }
  }

 private:
  DataSpan<SpawnPointEntry> points_;
  const SpawnList* description_ = nullptr;
  SpawnOptions options_;
  int32_t group_ = 0;
};

/// Input 0 spawns the description (data +12) at spawn points near the instance (input 1) with
/// the group (input 2); sends the NPC's intro id.
class AGBattleConductor_SpawnNearInstance final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  AGBattleConductor_SpawnNearInstance(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1),
        description_(ReferencedSpawnList(graph, data, 12)),
        options_(ReadSpawnOptions(data, 16)) {
    BindSignalInput(0);
    near_.Bind(*this, 1, Read<uint32_t>(data, 4));
    BindIntInput(2, &group_, Read<int32_t>(data, 8));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    near_.Refresh(*this);
    if (!Fired(*this, reason, 0) || description_ == nullptr) return;
    const Instance* near = near_.Get(*this);
    if (near == nullptr) return;
    const Instance* npc = BattleConductor::SpawnNearInstance(*near, *description_,
                                                             BattleConductor::NearInstanceSpawnWindows(), kWholeSpawnList,
                                                             nullptr, group_, options_.activate, options_.first,
                                                             options_.second);
    if (npc != nullptr) SendUnsigned(*this, 0, npc->uniqueId);
  }

 private:
  InstanceInput near_;
  const SpawnList* description_ = nullptr;
  SpawnOptions options_;
  int32_t group_ = 0;
};

const int32_t kConductorSpawnPointNodes[] = {
    Add<AGBattleConductor_SpawnUsingSpawnPoint>(4),
    Add<AGBattleConductor_SpawnNearInstance>(5),
};

}  // namespace
}  // namespace zyn::nodes
