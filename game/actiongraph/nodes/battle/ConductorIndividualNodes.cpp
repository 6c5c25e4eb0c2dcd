// The nodes that count, list, pick and despawn the battle conductor's individuals.
//
//    6 AGBattleConductor_GetNumIndividuals
//    9 AGBattleConductor_DespawnNPCs
//   10 AGBattleConductor_FindNpcToDespawn
//   12 AGBattleConductor_GetGroupMembers
//   17 AGBattleConductor_GetNPCTypeCount

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/components/health/HealthComponent.h"
#include "engine/instance/components/health/HealthComponentArray.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"
#include "game/npc/NpcData.h"

namespace zyn::nodes {
namespace {

/// Input 0 sends the number of individuals that pass the group filter (input 1) and the five
/// filters of data +8 to +12: NPCs only, not despawning, despawnable only, not left out of
/// counts, not dead.
class AGBattleConductor_GetNumIndividuals final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  AGBattleConductor_GetNumIndividuals(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1),
        npcsOnly_(Flag(data, 8)),
        skipDespawning_(Flag(data, 9)),
        despawnableOnly_(Flag(data, 10)),
        skipFlagged_(Flag(data, 11)),
        skipDead_(Flag(data, 12)) {
    BindSignalInput(0);
    BindIntInput(1, &group_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Fired(*this, reason, 0)) return;
    SendInt(*this, 0,
            BattleConductor::Get().GetNumIndividuals(group_, npcsOnly_, skipDespawning_, despawnableOnly_, skipFlagged_,
                                                     skipDead_));
  }

 private:
  int32_t group_ = -1;
  bool npcsOnly_ = false;
  bool skipDespawning_ = false;
  bool despawnableOnly_ = false;
  bool skipFlagged_ = false;
  bool skipDead_ = false;
};

/// Input 0 despawns the group's NPCs: with byte +16 all at once, else each sent away by the
/// first despawn point of data +8/+12 that serves it; sends the number handled.
class AGBattleConductor_DespawnNPCs final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 17;
  AGBattleConductor_DespawnNPCs(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1),
        points_(ReferencedArray<SpawnPointEntry>(graph, data, 8, 12)),
        removeAtOnce_(Flag(data, 16)) {
    BindSignalInput(0);
    BindIntInput(1, &group_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Fired(*this, reason, 0)) return;
    BattleConductor& conductor = BattleConductor::Get();
    if (removeAtOnce_) {
      SendInt(*this, 0, static_cast<int32_t>(conductor.DespawnGroup(group_)));
      return;
    }
    // The exit-point search takes {unit id, index} pairs; an index beyond 16 bits names no point.
    std::vector<int16_t> pairs;
    pairs.reserve(size_t{points_.count} * 2);
    for (uint32_t i = 0; i < points_.count; ++i) {
      const SpawnPointEntry& entry = points_.items[i];
      if (entry.index < 0 || entry.index > std::numeric_limits<int16_t>::max() ||
          entry.unitId > static_cast<uint16_t>(std::numeric_limits<int16_t>::max()))
        continue;
      pairs.push_back(static_cast<int16_t>(entry.unitId));
      pairs.push_back(static_cast<int16_t>(entry.index));
    }
    const auto count = static_cast<int32_t>(pairs.size() / 2);
    const auto* list = count > 0 ? reinterpret_cast<const int16_t(*)[2]>(pairs.data()) : nullptr;
    SendInt(*this, 0, static_cast<int32_t>(conductor.DespawnNpcs(group_, count, list)));
  }

 private:
  DataSpan<SpawnPointEntry> points_;
  int32_t group_ = -1;
  bool removeAtOnce_ = false;
};

/// Input 0 sends the intro id of the NPC the conductor would take away: of the group (byte +13:
/// outside it), at least data +8 seconds old, despawnable with byte +12.
class AGBattleConductor_FindNpcToDespawn final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 14;
  AGBattleConductor_FindNpcToDespawn(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1),
        minAgeSeconds_(Read<float>(data, 8)),
        despawnableOnly_(Flag(data, 12)),
        excludeGroup_(Flag(data, 13)) {
    BindSignalInput(0);
    BindIntInput(1, &group_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (!Fired(*this, reason, 0)) return;
    const Instance* npc =
        BattleConductor::Get().FindNpcToDespawn(group_, minAgeSeconds_, despawnableOnly_, excludeGroup_);
    if (npc != nullptr) SendUnsigned(*this, 0, npc->uniqueId);
  }

 private:
  int32_t group_ = -1;
  float minAgeSeconds_ = 0.0f;
  bool despawnableOnly_ = false;
  bool excludeGroup_ = false;
};

/// Input 0 lists the individuals of the group (input 1), one intro id per activation, the rest
/// by deferred activations: live NPCs (byte +8: not left out of counts) of the group, and, for
/// a negative filter, individuals without NPC (byte +9: no player characters). The group is
/// the node's own copy of data +4, so graphs built from one record do not share it.
class AGBattleConductor_GetGroupMembers final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 10;
  AGBattleConductor_GetGroupMembers(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), skipFlagged_(Flag(data, 8)), skipPlayers_(Flag(data, 9)) {
    BindSignalInput(0);
    BindIntInput(1, &group_, Read<int32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Fired(*this, reason, 0))
      next_ = 0;
    else if (reason != kActivateDeferred)
      return;
    const BattleConductor& conductor = BattleConductor::Get();
    const uint32_t count = conductor.GetNumIndividuals();
    while (next_ < count) {
      Instance* instance = conductor.GetIndividualAt(next_++);
      if (instance == nullptr || !Takes(*instance)) continue;
      SendUnsigned(*this, 0, instance->uniqueId);
      if (next_ < count) RequestDeferred();
      return;
    }
  }

 private:
  bool Takes(const Instance& instance) const {
    if (const NpcComponent* npc = GetInstanceNpcComponent(&instance))
      return !npc->dead && !(skipFlagged_ && npc->npcData != nullptr && npc->npcData->LeftOutOfCounts()) &&
             GroupMatches(group_, *npc);
    return group_ < 0 && !(skipPlayers_ && (instance.flags & Instance::kPlayerFlag) != 0);
  }

  int32_t group_ = -1;
  uint32_t next_ = 0;
  bool skipFlagged_ = false;
  bool skipPlayers_ = false;
};

/// Any input-written activation sends the number of live NPC individuals of the group (input
/// 1) whose object has the id of 16-bit data +8 and, with input 2, whose health is above 0.
class AGBattleConductor_GetNPCTypeCount final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 10;
  AGBattleConductor_GetNPCTypeCount(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1), objectId_(Read<uint16_t>(data, 8)) {
    BindSignalInput(0);
    BindIntInput(1, &group_, Read<int32_t>(data, 0));
    BindBoolInput(2, &livingOnly_, Flag(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    const BattleConductor& conductor = BattleConductor::Get();
    int32_t count = 0;
    for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
      const NpcComponent* npc = LiveNpcAt(conductor, i);
      if (npc == nullptr || !GroupMatches(group_, *npc)) continue;
      const Instance& instance = *npc->instance;
      if (instance.objectData == nullptr || instance.objectData->objectId != objectId_) continue;
      if (livingOnly_ != 0) {
        const HealthComponent* health = FindHealthComponent(&instance);
        if (health == nullptr || health->currentHealth <= 0) continue;
      }
      ++count;
    }
    SendInt(*this, 0, count);
  }

 private:
  int32_t group_ = -1;
  uint8_t livingOnly_ = 0;
  uint16_t objectId_ = 0;
};

const int32_t kConductorIndividualNodes[] = {
    Add<AGBattleConductor_GetNumIndividuals>(6),
    Add<AGBattleConductor_DespawnNPCs>(9),
    Add<AGBattleConductor_FindNpcToDespawn>(10),
    Add<AGBattleConductor_GetGroupMembers>(12),
    Add<AGBattleConductor_GetNPCTypeCount>(17),
};

}  // namespace
}  // namespace zyn::nodes
