// The nodes through which level logic reads and steers a squad (the user data of an object of
// family 44): its surround distances, its members, its size and its waypoint set.
//
//   404 AGSquadChangeSurroundAttackSettings
//   405 AGSquadGetMembers
//   406 AGSquadGetSize
//   407 AGSquadSetWaypointSet

#include <cstdint>

#include "engine/instance/Instance.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/battle/BattleNodeSupport.h"
#include "game/npc/markers/UnitMarkers.h"
#include "game/npc/squads/Squad.h"

namespace zyn::nodes {
namespace {

/// The opening the squad nodes share: input 0 acts, input 1 names the squad's object.
class SquadNode : public ActionGraphNode {
 protected:
  SquadNode(ActionGraphInstance& graph, int32_t typeId, uint32_t outputs, uint32_t squadId)
      : ActionGraphNode(graph, typeId, 2, outputs) {
    BindSignalInput(0);
    squad_.Bind(*this, 1, squadId);
  }
  /// The squad when the activation wrote input 0 and the squad exists; else null.
  Squad* Commanded(uint32_t reason) {
    squad_.Refresh(*this);
    return Fired(*this, reason, 0) ? SquadNow() : nullptr;
  }
  Squad* SquadNow() { return GetSquadOfInstance(squad_.Get(*this)); }
  InstanceInput& SquadInput() { return squad_; }

 private:
  InstanceInput squad_;
};

/// Input 0 gives the squad the front distance and assault range of data +8 and +12 (negative:
/// its tuned value); fires.
class AGSquadChangeSurroundAttackSettings final : public SquadNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  AGSquadChangeSurroundAttackSettings(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : SquadNode(graph, typeId, 1, Read<uint32_t>(data, 0)),
        frontDistance_(Read<float>(data, 8)),
        assaultRange_(Read<float>(data, 12)) {}
  void Activate(uint32_t reason, uintptr_t) override {
    Squad* squad = Commanded(reason);
    if (squad == nullptr) return;
    squad->SetDistances(frontDistance_, assaultRange_);
    Signal(*this, 0);
  }

 private:
  float frontDistance_ = 0.0f;
  float assaultRange_ = 0.0f;
};

/// Input 0 lists the squad's members, one intro id per activation, the rest by deferred
/// activations; while members are still on their way the listing goes on next frame.
class AGSquadGetMembers final : public SquadNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGSquadGetMembers(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : SquadNode(graph, typeId, 1, Read<uint32_t>(data, 4)) {}
  void Activate(uint32_t reason, uintptr_t) override {
    SquadInput().Refresh(*this);
    if (Fired(*this, reason, 0)) {
      next_ = 0;
    } else if (reason == kActivateUpdate) {
      StopUpdates();
    } else if (reason != kActivateDeferred) {
      return;
    }
    Continue();
  }

 private:
  void Continue() {
    const Squad* squad = SquadNow();
    if (squad == nullptr) return;
    if (next_ < squad->memberCount) {
      const Instance* member = GetInstance(squad->members[next_++].handle);
      if (member != nullptr) SendUnsigned(*this, 0, member->uniqueId);
      if (next_ < squad->memberCount) {
        RequestDeferred();
        return;
      }
    }
    if (squad->pendingCount > 0) StartUpdates();
  }

  int32_t next_ = 0;
};

/// Input 0 sends the squad's member count.
class AGSquadGetSize final : public SquadNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGSquadGetSize(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : SquadNode(graph, typeId, 1, Read<uint32_t>(data, 4)) {}
  void Activate(uint32_t reason, uintptr_t) override {
    if (const Squad* squad = Commanded(reason)) SendInt(*this, 0, squad->memberCount);
  }
};

/// Input 0 gives the squad the waypoint set of 16-bit data +8 (unit id) and +10 (index),
/// walked in mode 2; a set that is not loaded clears the squad's set. Fires either way.
class AGSquadSetWaypointSet final : public SquadNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  static constexpr int32_t kWaypointMode = 2;
  AGSquadSetWaypointSet(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : SquadNode(graph, typeId, 1, Read<uint32_t>(data, 4)),
        set_{Read<int16_t>(data, 8), Read<int16_t>(data, 10)} {}
  void Activate(uint32_t reason, uintptr_t) override {
    Squad* squad = Commanded(reason);
    if (squad == nullptr) return;
    if (GetUnitWaypointSet(set_.index, set_.unitId) != nullptr)
      squad->SetWaypointSet(set_, kWaypointMode, 0);
    else
      squad->waypointSet = {};
    Signal(*this, 0);
  }

 private:
  UnitMarkerRef set_;
};

const int32_t kSquadNodes[] = {
    Add<AGSquadChangeSurroundAttackSettings>(404),
    Add<AGSquadGetMembers>(405),
    Add<AGSquadGetSize>(406),
    Add<AGSquadSetWaypointSet>(407),
};

}  // namespace
}  // namespace zyn::nodes
