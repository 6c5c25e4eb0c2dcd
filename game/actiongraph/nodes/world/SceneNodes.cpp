// Nodes that switch the elements world units carry: terrain groups, scene cell groups,
// portals, occluders, signals, jump helpers, planner obstacles and spawn points. Each holds a
// state (input 0, from its data), which input 1 sets and input 2 clears (input 2 winning
// when both fire for the scene's elements, input 1 for the navigation's and the spawn
// points), and fires output 0 once it has handed the state to its element.
//
//   417 AGTerrainGroupNode   418 AGCellNode   419 AGPortalNode   420 AGOccluderNode
//   421 AGSignalNode         412 AGJumpHelperNode   415 AGPlannerObstacleNode
//   411 AGSpawnPointNode

#include "engine/instance/streaming/StreamUnit.h"
#include "engine/instance/units/UnitData.h"
#include "engine/scene/IScene.h"
#include "engine/scene/cells/SceneCell.h"
#include "engine/world/streaming/CellGroupUserData.h"
#include "engine/world/terrain/TerrainGroups.h"
#include "engine/world/units/UnitSignalScene.h"
#include "engine/world/units/UnitSignals.h"
#include "engine/world/units/UnitNavigationElements.h"
#include "game/npc/UnitNpcPoints.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

namespace {

// The portal (signal) record `index` of a loaded unit, or null.
const UnitPortal* FindUnitPortal(int32_t unitId, int32_t index) {
  const StreamUnit* unit = FindStreamUnit(unitId);
  const UnitContents* contents = unit != nullptr && unit->unitData != nullptr ? unit->unitData->contents.Get() : nullptr;
  if (contents == nullptr || index < 0 || static_cast<uint32_t>(index) >= contents->portalCount) return nullptr;
  return &contents->portals.Get()[index];
}

}  // namespace

/// The state port and the two switch inputs every member shares.
class ElementSwitchNode : public ActionGraphNode {
 protected:
  static constexpr uint32_t kState = 0;
  static constexpr uint32_t kEnable = 1;
  static constexpr uint32_t kDisable = 2;

  ElementSwitchNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindBoolInput(kState, &state_, Flag(data, 0));
    BindSignalInput(kEnable);
    BindSignalInput(kDisable);
  }

  /// Takes inputs 1 and 2 into the state (the disable winning when both fired, unless
  /// `enableWins`).
  bool TakeSwitches(bool enableWins = false) {
    const bool enable = Written(*this, kEnable);
    const bool disable = Written(*this, kDisable);
    if (enable && (enableWins || !disable)) state_ = 1;
    else if (disable) state_ = 0;
    return state_ != 0;
  }

  uint8_t state_ = 0;
};

/// Hides or shows a terrain group of a unit; the state is "hidden", and the two switches
/// decide without changing it.
class AGTerrainGroupNode final : public ElementSwitchNode {
 public:
  static constexpr uint32_t kDataBytes = 18;
  // The definition's flag bits that hide the group (the same the script switch uses).
  static constexpr uint32_t kHiddenBits = 0x3;

  AGTerrainGroupNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ElementSwitchNode(graph, typeId, data),
        applyAtStart_(Flag(data, 12)),
        unitId_(Read<uint16_t>(data, 14)),
        index_(Read<uint16_t>(data, 16)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    const bool written = (writtenInputs & 0x7u) != 0;
    if (!(reason == kActivateInputWritten || (reason == kActivateStart && (applyAtStart_ || written)))) return;
    StreamUnit* unit = FindStreamUnit(unitId_);
    TerrainGroups& groups = GetTerrainGroups();
    void* group = unit != nullptr ? groups.Find(*unit, index_) : nullptr;
    if (group == nullptr) return;
    bool hidden = state_ != 0;
    if (Written(*this, kDisable)) hidden = true;
    else if (Written(*this, kEnable)) hidden = false;
    const uint32_t flags = groups.Flags(group);
    groups.SetFlags(group, hidden ? flags | kHiddenBits : flags & ~kHiddenBits);
    Signal(*this, 0);
  }

 private:
  bool applyAtStart_;
  uint16_t unitId_;
  uint16_t index_;
};

/// Activates or deactivates the scene cell of the id; reports even when the scene has none.
class AGCellNode final : public ElementSwitchNode {
 public:
  static constexpr uint32_t kDataBytes = 6;

  AGCellNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ElementSwitchNode(graph, typeId, data), groupId_(Read<uint16_t>(data, 4)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    const bool on = TakeSwitches();
    if (SceneCell* cell = GetScene().FindCellById(groupId_)) cell->SetActive(on);
    Signal(*this, 0);
  }

 private:
  uint16_t groupId_;
};

/// Opens or closes a portal of a unit's portal table (index -1: none).
class AGPortalNode final : public ElementSwitchNode {
 public:
  static constexpr uint32_t kDataBytes = 6;

  AGPortalNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ElementSwitchNode(graph, typeId, data), unitId_(Read<uint16_t>(data, 2)), index_(Read<int16_t>(data, 4)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    const bool on = TakeSwitches();
    const UnitPortal* portal = FindUnitPortal(unitId_, index_);
    if (portal == nullptr) return;
    // The scene portal is kept under the index of the link the portal leads through.
    const CellGroupUserData* group = FindStreamUnit(unitId_)->cellGroupData;
    if (group != nullptr && portal->linkIndex >= 0 && static_cast<size_t>(portal->linkIndex) < group->portals.size() &&
        group->portals[portal->linkIndex] != nullptr) {
      UnitSignalSceneSlot().Get().EnablePortal(group->portals[portal->linkIndex], on);
    }
    Signal(*this, 0);
  }

 private:
  uint16_t unitId_;
  int16_t index_;
};

/// Enables or disables the scene occluder of the id (id 0: none).
class AGOccluderNode final : public ElementSwitchNode {
 public:
  static constexpr uint32_t kDataBytes = 4;

  AGOccluderNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ElementSwitchNode(graph, typeId, data), groupId_(Read<uint16_t>(data, 2)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    const bool on = TakeSwitches();
    if (groupId_ == 0) return;
    GetScene().SetOccluderEnabled(groupId_, on);
    Signal(*this, 0);
  }

 private:
  uint16_t groupId_;
};

/// Enables or disables a signal of a unit (its link's portal); reports even without the unit.
class AGSignalNode final : public ElementSwitchNode {
 public:
  static constexpr uint32_t kDataBytes = 6;

  AGSignalNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ElementSwitchNode(graph, typeId, data), unitId_(Read<uint16_t>(data, 2)), index_(Read<uint16_t>(data, 4)) {}

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten && reason != kActivateStart) return;
    const bool on = TakeSwitches();
    if (const UnitPortal* portal = FindUnitPortal(unitId_, index_)) SetUnitSignalEnabled(*FindStreamUnit(unitId_), *portal, on);
    Signal(*this, 0);
  }

 private:
  uint16_t unitId_;
  uint16_t index_;
};

/// A unit element the navigation or the NPC points keep: applied at start and on its inputs,
/// and, until it has been applied once, every frame (the unit may arrive later).
class LateElementSwitchNode : public ElementSwitchNode {
 public:
  static constexpr uint32_t kDataBytes = 16;

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart || reason == kActivateInputWritten) {
      if (onlyWhenWritten_ && (writtenInputs & 0x7u) == 0) return;
      TakeSwitches(true);
      pending_ = true;
    } else if (reason != kActivateUpdate || !pending_) {
      return;
    }
    StreamUnit* unit = FindStreamUnit(unitId_);
    if (unit != nullptr && index_ < Count(*unit)) {
      Apply(*unit, index_, state_ != 0);
      pending_ = false;
      applied_ = true;
      StopUpdates();
      Signal(*this, 0);
    } else if (!applied_) {
      StartUpdates();
    }
  }

 protected:
  LateElementSwitchNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, bool onlyWhenWritten)
      : ElementSwitchNode(graph, typeId, data),
        unitId_(Read<uint16_t>(data, 12)),
        index_(Read<uint16_t>(data, 14)),
        onlyWhenWritten_(onlyWhenWritten) {}

  virtual uint32_t Count(const StreamUnit& unit) const = 0;
  virtual void Apply(StreamUnit& unit, uint32_t index, bool on) = 0;

 private:
  uint16_t unitId_;
  uint16_t index_;
  bool onlyWhenWritten_;
  bool pending_ = false;
  bool applied_ = false;
};

/// Enables or disables a unit's jump helper (its navigation links).
class AGJumpHelperNode final : public LateElementSwitchNode {
 public:
  AGJumpHelperNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : LateElementSwitchNode(graph, typeId, data, false) {}

 private:
  uint32_t Count(const StreamUnit& unit) const override { return GetUnitNavigationElements().JumpHelperCount(unit); }
  void Apply(StreamUnit& unit, uint32_t index, bool on) override {
    GetUnitNavigationElements().SetJumpHelperEnabled(unit, index, on);
  }
};

/// Enables or disables a unit's planner obstacle.
class AGPlannerObstacleNode final : public LateElementSwitchNode {
 public:
  AGPlannerObstacleNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : LateElementSwitchNode(graph, typeId, data, false) {}

 private:
  uint32_t Count(const StreamUnit& unit) const override { return GetUnitNavigationElements().PlannerObstacleCount(unit); }
  void Apply(StreamUnit& unit, uint32_t index, bool on) override {
    GetUnitNavigationElements().SetPlannerObstacleEnabled(unit, index, on);
  }
};

/// Enables or disables a unit's spawn point (mirrored into its second flag by the data's
/// byte); it acts only for activations in which one of its inputs was written.
class AGSpawnPointNode final : public LateElementSwitchNode {
 public:
  static constexpr uint32_t kDataBytes = 17;

  AGSpawnPointNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : LateElementSwitchNode(graph, typeId, data, true), mirror_(Flag(data, 16)) {}

 private:
  uint32_t Count(const StreamUnit& unit) const override { return GetUnitNpcPoints().SpawnPointCount(unit); }
  void Apply(StreamUnit& unit, uint32_t index, bool on) override {
    GetUnitNpcPoints().SetSpawnPointEnabled(unit, index, on, mirror_);
  }

  bool mirror_;
};

namespace {

const int32_t kSceneRegistered[] = {
    Add<AGTerrainGroupNode>(417), Add<AGCellNode>(418), Add<AGPortalNode>(419),
    Add<AGOccluderNode>(420),     Add<AGSignalNode>(421),     Add<AGJumpHelperNode>(412),
    Add<AGPlannerObstacleNode>(415), Add<AGSpawnPointNode>(411),
};

}  // namespace

}  // namespace zyn::nodes
