// The nodes that send an NPC along a waypoint set, make it guard a cover point and give it
// the next cover point to take.
//
//   272 AGNPCSetGuardMode           274 AGNPCSetNextCoverPoint        280 AGNPCSetWaypointSet

#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/net/session/NetManagerBase.h"
#include "game/npc/markers/UnitMarkers.h"

namespace zyn::nodes {

namespace {

constexpr const char* kCoverReplanReason = "ActionGraph node Npc_SetNextCoverPoint stopped the ActionPlan";
constexpr const char* kGuardReleaseReason = "ActionGraph node Npc_SetGuardMode released the guard";

/// The reference of a unit's cover point, unset when the unit has none at the index.
NpcCoverRef FindCover(int32_t unitId, int32_t index) {
  if (GetUnitCoverPoint(index, unitId) == nullptr) return {};
  return {static_cast<int16_t>(unitId), static_cast<int16_t>(index)};
}

}  // namespace

/// in0 starts the NPC along the unit's waypoint set (+16 unit, +18 index) with the data's
/// speed value (+20) from point +24 (negative: the nearest), looping as in2 says; in3 stops any
/// set it follows. While following, out1 sends each point it reaches and out2 fires at the end.
class AGNPCSetWaypointSet final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 28;
  AGNPCSetWaypointSet(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 4, 3, 1, Read<uint32_t>(data, 4)),
        set_{static_cast<int16_t>(Read<uint16_t>(data, 16)), static_cast<int16_t>(Read<uint16_t>(data, 18))},
        speed_(static_cast<float>(Read<int32_t>(data, 20))),
        start_(Read<int32_t>(data, 24)) {
    BindSignalInput(0);
    BindBoolInput(2, &loop_, Flag(data, 8));
    BindSignalInput(3);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Npc();
    if (reason == kActivateUpdate) {
      Follow(npc);
      return;
    }
    if (reason != kActivateInputWritten || npc == nullptr) return;
    bool started = false;
    const bool exists = GetUnitWaypointSet(set_.index, set_.unitId) != nullptr;
    if (Written(*this, 0) && exists) {
      npc->SetWaypointSet(set_, speed_, start_, loop_ != 0, true);
      if (FollowsOurSet(*npc)) {
        lastIndex_ = -1;
        following_ = true;
        StartUpdates();
        started = true;
      }
    }
    if (!Written(*this, 3) && !(Written(*this, 0) && !exists)) {
      if (started) Signal(*this, 0);
      return;
    }
    following_ = false;
    if (npc->GetWaypointSet().index >= 0) {
      npc->ClearWaypointSet();
      Signal(*this, 0);
    } else if (started) {
      Signal(*this, 0);
    }
  }

 private:
  bool FollowsOurSet(const NpcComponent& npc) const {
    const UnitMarkerRef now = npc.GetWaypointSet();
    return now.unitId == set_.unitId && now.index == set_.index;
  }
  void Follow(NpcComponent* npc) {
    if (!following_ || npc == nullptr) {
      following_ = false;
    } else if ((npc->markers.waypointFlags & NpcMarkerRefs::kWaypointsFinished) != 0) {
      following_ = false;
      Signal(*this, 2);
    } else if (!FollowsOurSet(*npc)) {
      following_ = false;
    } else if (npc->markers.waypointIndex >= 0 && npc->markers.waypointIndex != lastIndex_) {
      lastIndex_ = npc->markers.waypointIndex;
      SendInt(*this, 1, lastIndex_);
    }
    if (!following_) StopUpdates();
  }

  UnitMarkerRef set_;
  float speed_ = 0.0f;
  int32_t start_ = -1;
  uint8_t loop_ = 0;
  bool following_ = false;
  int32_t lastIndex_ = -1;
};

/// in0 makes the NPC guard the unit's cover point (+32 unit, index in6, or +36 while in6 has no
/// link) within release distance in3, angle in4 (degrees) and time in5; with +28 clear, in0
/// releases instead, as in2 does. Never on a network client.
class AGNPCSetGuardMode final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 44;
  static constexpr uint32_t kPointInput = 6;
  AGNPCSetGuardMode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 7, 1, 1, Read<uint32_t>(data, 4)),
        guardPoint_(Flag(data, 28)),
        unitId_(Read<uint16_t>(data, 32)),
        unlinkedIndex_(Read<uint32_t>(data, 36)) {
    BindSignalInput(0);
    BindSignalInput(2);
    BindFloatInput(3, &releaseDistance_, Read<float>(data, 12));
    BindFloatInput(4, &releaseAngle_, Read<float>(data, 16));
    BindFloatInput(5, &seconds_, Read<float>(data, 20));
    BindUnsignedInput(kPointInput, &index_, Read<uint32_t>(data, 24));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (NetManagerBase::IsClient()) return;
    NpcComponent* npc = CommandedByAny(reason, InputBit(0) | InputBit(2));
    if (npc == nullptr) return;
    if (!inputs[kPointInput].IsConnected()) index_ = unlinkedIndex_;
    bool release = Written(*this, 2);
    bool guard = false;
    NpcCoverRef point;
    if (Written(*this, 0)) {
      if (!guardPoint_) {
        release = true;
      } else {
        point = FindCover(unitId_, static_cast<int32_t>(index_));
        guard = point.IsSet();
      }
    }
    if (release) {
      npc->StopGuarding();
      GetNpcPlanning().RequestReplan(*npc, false, kGuardReleaseReason);
    }
    if (guard && !(npc->IsGuarding() && npc->GuardedPoint() == point))
      npc->EnterGuardMode(&point, releaseDistance_, releaseAngle_, seconds_);
    if (release || guard) Signal(*this, 0);
  }

 private:
  bool guardPoint_ = false;
  uint16_t unitId_ = 0;
  uint32_t unlinkedIndex_ = 0;
  float releaseDistance_ = 0.0f;
  float releaseAngle_ = 0.0f;
  float seconds_ = 0.0f;
  uint32_t index_ = 0;
};

/// in0 makes the unit's cover point (+8 unit, +12 index) the NPC's next one (none when it does
/// not exist), with +16 stopping its plan; the point it already has changes and fires nothing.
class AGNPCSetNextCoverPoint final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 17;
  AGNPCSetNextCoverPoint(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 2, 1, 1, Read<uint32_t>(data, 4)),
        unitId_(Read<uint16_t>(data, 8)),
        index_(Read<int32_t>(data, 12)),
        stopPlan_(Flag(data, 16)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    if (npc == nullptr) return;
    const NpcCoverRef point = FindCover(unitId_, index_);
    NpcCoverRef& next = npc->coverRefs[NpcComponent::kApproachedCover];
    if (next == point) return;
    next = point;
    if (stopPlan_) ReplanNpc(*npc, kCoverReplanReason);
    Signal(*this, 0);
  }

 private:
  uint16_t unitId_ = 0;
  int32_t index_ = 0;
  bool stopPlan_ = false;
};

namespace {

const int32_t kNpcWaypointCoverRegistered[] = {
    Add<AGNPCSetGuardMode>(272),
    Add<AGNPCSetNextCoverPoint>(274),
    Add<AGNPCSetWaypointSet>(280),
};

}  // namespace

}  // namespace zyn::nodes
