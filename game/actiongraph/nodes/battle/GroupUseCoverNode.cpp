// The node that orders a group of the battle conductor's NPCs into the cover points a graph
// lists: each NPC takes the nearest usable point not held by a nearer NPC, the one it pushes
// out looks again, and every NPC placed guards its point.
//
//   18 AGBattleConductor_GroupUseCover

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"
#include "game/npc/UnitNpcPoints.h"
#include "game/npc/cover/CoverServices.h"

namespace zyn::nodes {
namespace {

/// A cover entry as graph data lists it. The last three fields are the data's own room for the
/// assignment; the node keeps the assignment in its own table, so graphs built from one
/// record share nothing and no address is written into a data word.
struct CoverEntry {
  uint16_t unitId;
  uint16_t unused;
  int32_t index;
  uint32_t flags;
  uint32_t assignedWord;
  float distanceSquared;
};
static_assert(sizeof(CoverEntry) == 20);

/// Any input-written activation: the group (input 1) takes the listed cover points. The first
/// individual without a live NPC or of another group stops the activation before any order.
class AGBattleConductor_GroupUseCover final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  static constexpr uint32_t kMostEntries = 64;
  static constexpr float kGuardDefault = -1.0f;

  AGBattleConductor_GroupUseCover(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1), entries_(ReferencedArray<CoverEntry>(graph, data, 8, 12)) {
    if (entries_.count > kMostEntries) entries_.count = kMostEntries;
    BindSignalInput(0);
    BindIntInput(1, &group_, Read<int32_t>(data, 0));
    BindBoolInput(2, &unread_, Flag(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    RefreshEntries();
    const BattleConductor& conductor = BattleConductor::Get();
    for (uint32_t i = 0; i < conductor.GetNumIndividuals(); ++i) {
      NpcComponent* npc = LiveNpcAt(conductor, i);
      if (npc == nullptr || !GroupMatches(group_, *npc)) return;
      Place(*npc);
    }
    for (uint32_t e = 0; e < entries_.count; ++e) {
      NpcComponent* npc = GetInstanceNpcComponent(GetInstance(assigned_[e].npc));
      if (npc == nullptr) continue;
      const NpcCoverRef point = {static_cast<int16_t>(entries_.items[e].unitId),
                                 static_cast<int16_t>(entries_.items[e].index)};
      npc->EnterGuardMode(&point, kGuardDefault, kGuardDefault, kGuardDefault);
    }
  }

 private:
  struct Assignment {
    bool unusable = true;
    InstanceHandle npc = {0, 0};
    float distanceSquared = 0.0f;
    Vector3 position = {};
  };

  void RefreshEntries() {
    UnitNpcPoints& points = GetUnitNpcPoints();
    for (uint32_t e = 0; e < entries_.count; ++e) {
      const CoverEntry& entry = entries_.items[e];
      Assignment& assignment = assigned_[e];
      assignment = {};
      StreamUnit* unit = FindStreamUnit(entry.unitId);
      const NpcCoverRef ref = {static_cast<int16_t>(entry.unitId), static_cast<int16_t>(entry.index)};
      const CoverPoint* cover = entry.index >= 0 && entry.index <= INT16_MAX && entry.unitId <= INT16_MAX
                                    ? ResolveNpcCover(ref)
                                    : nullptr;
      if (unit == nullptr || cover == nullptr) continue;
      const auto index = static_cast<uint32_t>(entry.index);
      if (!points.IsCoverUsable(*unit, index) || points.CoverNpcOccupant(*unit, index) != nullptr) continue;
      assignment.unusable = false;
      assignment.position = CoverPointPosition(*cover);
    }
  }

  /// The NPC takes the nearest usable entry that is free or held by an NPC farther from it;
  /// the NPC it displaces looks again, until one finds none or nobody is displaced.
  void Place(NpcComponent& first) {
    NpcComponent* seeker = &first;
    while (seeker != nullptr) {
      const Vector3& at = seeker->instance->position;
      int32_t best = -1;
      float bestDistance = 0.0f;
      for (uint32_t e = 0; e < entries_.count; ++e) {
        const Assignment& assignment = assigned_[e];
        if (assignment.unusable) continue;
        const float dx = assignment.position.x - at.x, dy = assignment.position.y - at.y,
                    dz = assignment.position.z - at.z;
        const float d = dx * dx + dy * dy + dz * dz;
        const bool free = GetInstance(assignment.npc) == nullptr;
        if (!free && assignment.distanceSquared <= d) continue;
        if (best < 0 || d < bestDistance) {
          best = static_cast<int32_t>(e);
          bestDistance = d;
        }
      }
      if (best < 0) return;
      Assignment& taken = assigned_[best];
      NpcComponent* displaced = GetInstanceNpcComponent(GetInstance(taken.npc));
      taken.npc = seeker->instance->handle;
      taken.distanceSquared = bestDistance;
      seeker = displaced;
    }
  }

  DataSpan<CoverEntry> entries_;
  Assignment assigned_[kMostEntries];
  int32_t group_ = -1;
  uint8_t unread_ = 0;
};

const int32_t kGroupUseCoverNode = Add<AGBattleConductor_GroupUseCover>(18);

}  // namespace
}  // namespace zyn::nodes
