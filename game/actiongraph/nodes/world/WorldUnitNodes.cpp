// World unit nodes: loading, unloading and waiting for units, switching their parts and
// choosing the start unit. A unit is named by its 16-bit id, which is also its entry in the
// object list's unit names.
//
//   414 AGLoadUnitNode             423 AGUnloadUnitNode     424 AGUnitWaitForStreamingNode
//   425 UnitStreamLayerNode        426 AGSetStartUnitNode

#include "engine/instance/objects/ObjectList.h"
#include "engine/instance/streaming/StreamUnit.h"
#include "engine/script/natives/game/GameGlobalsServices.h"
#include "engine/world/streaming/UnitLoadRequest.h"
#include "engine/world/units/UnitActivationManager.h"
#include "game/actiongraph/ActionGraphManager.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

namespace {

// True when the unit has arrived whole: loaded, its data in, and its births not pending.
bool IsUnitReady(int32_t unitId) {
  const StreamUnit* unit = FindStreamUnit(unitId);
  return unit != nullptr && unit->unitData != nullptr && (unit->state & StreamUnit::kAwaitingBirthPass) == 0;
}

}  // namespace

/// Requests a unit (or loads it as the next level) and reports when it has arrived.
class AGLoadUnitNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 5;

  AGLoadUnitNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1),
        startPoint_(Read<uint16_t>(data, 2)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &unitId_, Read<uint16_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      // A unit in no slot (refused, or gone again) ends the wait without a report.
      if (!IsStreamUnitInUse(static_cast<int32_t>(unitId_))) {
        StopUpdates();
      } else if (IsUnitReady(static_cast<int32_t>(unitId_))) {
        Signal(*this, 0);
        StopUpdates();
      }
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) {
      // The request-only byte (+4) asks for nothing else: the world streams what the queue
      // asks for either way.
      ActionGraphManager::Get().QueueUnitLoad(static_cast<uint16_t>(unitId_));
      StartUpdates();
    } else if (Written(*this, 1)) {
      if (startPoint_ != 0) SetStartIntroId(startPoint_);
      GameGlobalsServicesSlot().Get().RequestLevelLoad(GetObjectListName(unitId_));
    }
  }

 private:
  uint16_t startPoint_;
  uint32_t unitId_ = 0;
};

/// Unloads a unit that is in a slot (reporting a frame later), or closes the links to it.
class AGUnloadUnitNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 3;

  AGUnloadUnitNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), closeLinks_(Flag(data, 2)) {
    BindSignalInput(0);
    BindUnsignedInput(1, &unitId_, Read<uint16_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      Signal(*this, 0);
      StopUpdates();
      return;
    }
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    if (IsStreamUnitInUse(static_cast<int32_t>(unitId_))) {
      ActionGraphManager::Get().QueueUnitUnload(static_cast<uint16_t>(unitId_));
      StartUpdates();
      return;
    }
    if (closeLinks_) SetLinkUnloadRequest(static_cast<int32_t>(unitId_));
    Signal(*this, 0);
  }

 private:
  bool closeLinks_;
  uint32_t unitId_ = 0;
};

/// Asks the part activation whether a unit's part (or every part) is in, a frame later.
class AGUnitWaitForStreamingNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGUnitWaitForStreamingNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 2),
        unitId_(Read<uint16_t>(data, 0)),
        allParts_(!Flag(data, 2)),
        part_(Read<int32_t>(data, 4)) {
    BindSignalInput(0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    UnitActivationManager& parts = GetUnitActivationManager();
    if (reason == kActivateUpdate) {
      Signal(*this, parts.WasPartWaitSatisfied(unitId_, part_, allParts_) ? 0 : 1);
      StopUpdates();
    } else if (reason == kActivateInputWritten && Written(*this, 0)) {
      parts.QueuePartWait(unitId_, part_, allParts_);
      StartUpdates();
    }
  }

 private:
  uint16_t unitId_;
  bool allParts_;
  int32_t part_;
};

/// Switches, shows, hides and asks after one part of a unit, loaded or not.
class UnitStreamLayerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  UnitStreamLayerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 6, 6), unitId_(Read<uint16_t>(data, 0)), part_(Read<int32_t>(data, 4)) {
    for (uint32_t i = 0; i < 6; ++i) BindSignalInput(i);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    UnitActivationManager& parts = GetUnitActivationManager();
    // Input i's command; the query (2) has none. Showing requests the part's data, hiding
    // lets it go (not while active), deactivating "only" keeps the data.
    constexpr PartCommandType kCommands[] = {PartCommandType::kActivate, PartCommandType::kDeactivate,
                                             PartCommandType::kLoad,     PartCommandType::kLoad,
                                             PartCommandType::kUnload,   PartCommandType::kHide};
    constexpr uint32_t kQuery = 2;
    for (uint32_t input = 0; input < 6; ++input) {
      if (!Written(*this, input)) continue;
      if (input == kQuery) {
        if (const StreamUnit* unit = FindStreamUnit(unitId_)) SendBool(*this, 2, IsUnitPartActive(*unit, part_));
        continue;
      }
      parts.ExecuteCommand(unitId_, part_, kCommands[input], false);
      Signal(*this, input);
    }
  }

 private:
  uint16_t unitId_;
  int32_t part_;
};

/// Makes a unit the one the game starts in.
class AGSetStartUnitNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 2;

  AGSetStartUnitNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &unitId_, Read<uint16_t>(data, 0));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    GameGlobalsServicesSlot().Get().SetStartUnitName(GetObjectListName(unitId_));
    Signal(*this, 0);
  }

 private:
  uint32_t unitId_ = 0;
};

namespace {

const int32_t kWorldUnitRegistered[] = {
    Add<AGLoadUnitNode>(414), Add<AGUnloadUnitNode>(423), Add<AGUnitWaitForStreamingNode>(424),
    Add<UnitStreamLayerNode>(425), Add<AGSetStartUnitNode>(426),
};

}  // namespace

}  // namespace zyn::nodes
