// Start, trigger and game-control nodes: what starts a graph's logic, paces it by frames,
// and reaches the game-level controls (checkpoints, freezing, relocation, chapter replay,
// the benchmark) through the graph services and the benchmark control.

#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/BenchmarkControl.h"
#include "game/components/inventory/InventoryArrays.h"
#include "game/components/inventory/InventoryComponent.h"
#include "game/components/projectiles/ProjectileComponentArray.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn {

using nodes::Flag;
using nodes::Read;
using nodes::Written;

/// Fires once when its graph starts updating (after the main unit holds the world origin,
/// when asked), unless disabled.
class AGStartNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 2;
  AGStartNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), waitForMainUnit_(Flag(data, 0)) {
    BindBoolInput(0, &disabled_, Flag(data, 1));
    StartUpdates();
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateUpdate) return;
    if (waitForMainUnit_ && !ActionGraphServicesSlot().Get().IsMainStreamUnit(GetOwnerUnitId())) return;
    if (disabled_ == 0) nodes::Signal(*this, 0);
    StopUpdates();
  }

 private:
  bool waitForMainUnit_;
  uint8_t disabled_ = 0;
};

/// Ticks every update while enabled, or at most once per 30 Hz frame when paced.
class AGFrameTriggerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 3;
  AGFrameTriggerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), paced_(Flag(data, 1)), tickWhenEnabled_(Flag(data, 2)) {
    BindBoolInput(0, &enabled_, Flag(data, 0));
    BindBoolInput(1, &disabled_, !Flag(data, 0));
    if (Flag(data, 0)) StartUpdates();
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateUpdate) {
      if (enabled_ == 0) {
        StopUpdates();
        return;
      }
      if (!paced_ || AccumulateFrameStep(&accumulator_)) nodes::Signal(*this, 0);
    } else if (reason == kActivateInputWritten) {
      if (Written(*this, 0)) {  // whatever was written enables
        enabled_ = 1;
        disabled_ = 0;
        StartUpdates();
        if (tickWhenEnabled_) nodes::Signal(*this, 0);
      } else if (Written(*this, 1)) {
        enabled_ = 0;
        disabled_ = 1;
        StopUpdates();
      }
    }
  }

 private:
  bool paced_;
  bool tickWhenEnabled_;
  uint8_t enabled_ = 0;
  uint8_t disabled_ = 0;
  float accumulator_ = 0.0f;
};

/// Fires when its graph was restored; it is put on the update list by the restoring code.
class AGMiscRestoreNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 1;
  AGMiscRestoreNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1) {
    BindBoolInput(0, &disabled_, Flag(data, 0));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateUpdate) return;
    if (disabled_ == 0 && (graph->flags & ActionGraphInstance::kRestored) != 0) nodes::Signal(*this, 0);
    StopUpdates();
  }

 private:
  uint8_t disabled_ = 0;
};

/// Stores the local players' last checkpoint, then signals one frame later.
class MiscUpdateLastCheckpoint final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 2;
  MiscUpdateLastCheckpoint(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), option_(data[1]) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten && Written(*this, 0)) {
      ActionGraphServicesSlot().Get().StoreLastCheckpoint(option_);
      StartUpdates();
    } else if (reason == kActivateUpdate) {
      nodes::Signal(*this, 0);
      StopUpdates();
    }
  }

 private:
  uint8_t option_;
};

/// Passes its signal on (and fires at start when asked): the assertion itself is a debug aid.
class AGDebugAssertNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 1;
  AGDebugAssertNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1), data_(data) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 0) || (reason == kActivateStart && Flag(data_, 0))) nodes::Signal(*this, 0);
  }

 private:
  const uint8_t* data_;
};

/// Freezes and unfreezes the game with a sound group.
class AGFreezeGame final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 1;
  AGFreezeGame(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 1), soundGroupKey_(data[0]) {
    BindSignalInput(0);
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    ActionGraphServices& services = ActionGraphServicesSlot().Get();
    if (Written(*this, 0)) {
      services.FreezeGame(soundGroupKey_);
      nodes::SendBool(*this, 0, true);
    } else if (Written(*this, 1)) {
      services.UnfreezeGame(soundGroupKey_);
      nodes::SendBool(*this, 0, false);
    }
  }

 private:
  int32_t soundGroupKey_;
};

/// Requests a world relocation to a unit (or to none).
class RelocateNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  RelocateNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1),
        unitId_(Flag(data, 0) ? Read<uint16_t>(data, 2) : 0) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    ActionGraphServicesSlot().Get().RequestWorldRelocation(unitId_);
    nodes::Signal(*this, 0);
  }

 private:
  int32_t unitId_;
};

/// Chapter replay queries and the chapter-reached mark.
class ChapterReplayNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 4;
  ChapterReplayNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 3), chapter_(Read<int32_t>(data, 0)) {
    for (uint32_t i = 0; i < 3; ++i) BindSignalInput(i);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    ActionGraphServices& services = ActionGraphServicesSlot().Get();
    if (Written(*this, 0)) nodes::SendBool(*this, 0, services.IsReplayingChapter());
    if (Written(*this, 1)) nodes::SendBool(*this, 1, chapter_ == services.CurrentChapter());
    if (Written(*this, 2)) {
      services.RaiseChapterReached(chapter_);
      nodes::Signal(*this, 2);
    }
  }

 private:
  int32_t chapter_;
};

/// The benchmark level's control: start measuring, start the next run.
class AGPCBenchmarkNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGPCBenchmarkNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 2, 0) {
    BindSignalInput(0);
    BindSignalInput(1);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    BenchmarkControl& benchmark = BenchmarkControlSlot().Get();
    if (Written(*this, 0)) benchmark.StartMeasuring();
    if (Written(*this, 1)) benchmark.StartNextRun();
  }
};

/// Sends a fixed enumeration value.
class AGEnumValueNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  static constexpr uint32_t kLastValueType = 8;
  static constexpr uint32_t kShortValueType = 7;
  AGEnumValueNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 1, 1),
        valueType_(Read<uint32_t>(data, 0)),
        value_(Read<uint32_t>(data, 4)),
        sendAtStart_(Flag(data, 8)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    const bool send = (reason == kActivateStart && sendAtStart_) || (reason == kActivateInputWritten && Written(*this, 0));
    if (!send || valueType_ > kLastValueType) return;
    nodes::SendUnsigned(*this, 0, valueType_ == kShortValueType ? value_ & 0xFFFFu : value_);
  }

 private:
  uint32_t valueType_;
  uint32_t value_;
  bool sendAtStart_;
};

/// Whether a loadout owner (a player) carries a weapon whose loadout takes an item (a
/// projectile): the inventory's loadout query on the item's object id.
class AGLoadoutHasWeaponForItemInLoadoutNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGLoadoutHasWeaponForItemInLoadoutNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 1) {
    BindSignalInput(0);
    BindUnsignedInput(1, &itemRef_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &ownerRef_.introId, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 2)) {
      ownerRef_.cached = {0, 0};
      Instance* owner = nodes::Resolve(*this, ownerRef_);
      if (owner == nullptr || (owner->flags & Instance::kPlayerFlag) == 0) return;
      owner_ = owner->handle;
    }
    if (Written(*this, 1) && !TakeItem()) return;
    if (!Written(*this, 0)) return;
    Instance* owner = GetInstance(owner_);
    if (owner == nullptr) return;
    Instance* item = GetInstance(item_);
    if (item == nullptr) {
      if (!TakeItem()) return;
      item = GetInstance(item_);
    }
    const InventoryComponent* inventory = FindInventoryComponent(owner);
    if (inventory == nullptr || item == nullptr || item->objectData == nullptr) return;
    nodes::SendBool(*this, 0, inventory->HasLoadoutForItem(item->objectData->objectId));
  }

 private:
  // Resolves the item input; kept only when it is a projectile.
  bool TakeItem() {
    itemRef_.cached = {0, 0};
    Instance* item = nodes::Resolve(*this, itemRef_);
    if (item == nullptr || FindProjectileComponent(item) == nullptr) return false;
    item_ = item->handle;
    return true;
  }

  AGInstanceRef itemRef_;
  AGInstanceRef ownerRef_;
  InstanceHandle item_ = {0, 0};
  InstanceHandle owner_ = {0, 0};
};

/// A pad's controller outputs: only its ports and its update-list membership are kept.
class AGMiscControllerNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;
  static constexpr uint32_t kOutputs = 30;
  AGMiscControllerNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, kOutputs) {
    BindBoolInput(0, &disabled_, Flag(data, 0));
    BindIntInput(1, &pad_, Read<int32_t>(data, 4));
    if (disabled_ == 0) StartUpdates();
  }
  void Activate(uint32_t, uintptr_t) override {}

 private:
  uint8_t disabled_ = 0;
  int32_t pad_ = 0;
};

/// Frame-by-frame mode: only its ports are kept.
class AGFrameByFrameModeNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 0;
  AGFrameByFrameModeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t*)
      : ActionGraphNode(graph, typeId, 1, 2) {
    BindBoolInput(0, &on_, false);
  }
  void Activate(uint32_t, uintptr_t) override {}

 private:
  uint8_t on_ = 0;
};

/// The debug NPC selection: only its ports are kept.
class Debug_SetDebugNpc final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  Debug_SetDebugNpc(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 0) {
    BindSignalInput(0);
    BindUnsignedInput(1, &npc_, Read<uint32_t>(data, 4));
  }
  void Activate(uint32_t, uintptr_t) override {}

 private:
  uint32_t npc_ = 0;
};

namespace gamecontrolnodes {

using nodes::Add;

const int32_t kRegistered[] = {
    Add<AGStartNode>(325),         Add<AGFrameTriggerNode>(309),     Add<AGMiscRestoreNode>(320),
    Add<MiscUpdateLastCheckpoint>(328), Add<AGDebugAssertNode>(48),  Add<AGFreezeGame>(532),
    Add<RelocateNode>(319),        Add<ChapterReplayNode>(304),      Add<AGPCBenchmarkNode>(567),
    Add<AGEnumValueNode>(308),     Add<AGMiscControllerNode>(307),   Add<AGFrameByFrameModeNode>(49),
    Add<Debug_SetDebugNpc>(50),    Add<AGLoadoutHasWeaponForItemInLoadoutNode>(199),
};

}  // namespace gamecontrolnodes

}  // namespace zyn
