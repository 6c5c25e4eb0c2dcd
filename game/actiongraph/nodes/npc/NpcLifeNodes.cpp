// The nodes that end or take over an NPC's own doing: despawning it, dropping what it holds,
// and a scripted puppet mode.
//
//   244 AGNPCDespawn                245 AGNPCDropHeldObject           264 AGNPCPuppetMode

#include "engine/core/Ptr32.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/npc/actions/NpcExitPoints.h"
#include "game/npc/statecontrol/NpcStateControl.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn::nodes {

namespace {

constexpr const char* kDespawnCancelReason = "ActionGraph node Npc_Despawn cancelled the despawn";
/// The command kind of a state request, which puppet mode issues.
constexpr int32_t kStateRequestCommand = 4;

}  // namespace

/// in0 despawns the NPC (out0), leaving by the unit's exit point (+12 unit, +16 index) when it
/// has one; with +20 only while nobody sees it, else out1 refuses. in2 cancels a despawn.
class AGNPCDespawn final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 21;
  AGNPCDespawn(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 3, 2, 1, Read<uint32_t>(data, 4)),
        exit_{static_cast<int16_t>(Read<int32_t>(data, 12)), static_cast<int16_t>(Read<uint32_t>(data, 16))},
        onlyUnseen_(Flag(data, 20)) {
    BindSignalInput(0);
    BindSignalInput(2);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedByAny(reason, InputBit(0) | InputBit(2));
    if (npc == nullptr) return;
    if (Written(*this, 2)) {
      npc->despawnRequested = false;
      npc->despawnWaits = false;
      ReplanNpc(*npc, kDespawnCancelReason);
    }
    if (!Written(*this, 0)) return;
    if (onlyUnseen_ && !npc->IsDespawnable()) {
      Signal(*this, 1);
      return;
    }
    npc->RequestDespawn(onlyUnseen_);
    if (ResolveExitPoint(exit_) != nullptr) {
      npc->assignedExitUnit = exit_.unitId;
      npc->assignedExitIndex = exit_.index;
    }
    Signal(*this, 0);
  }

 private:
  NpcExitRef exit_;
  bool onlyUnseen_ = false;
};

/// in0: the NPC lets go of the object it carries (out0, its intro id on out2), or out1 when it
/// carries nothing.
class AGNPCDropHeldObject final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGNPCDropHeldObject(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 2, 3, 1, Read<uint32_t>(data, 4)) {
    BindSignalInput(0);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Commanded(reason, 0);
    if (npc == nullptr) return;
    const Instance* held = GetInstance(npc->carriedObject);
    if (held == nullptr) {
      Signal(*this, 1);
      return;
    }
    const uint32_t id = held->uniqueId;
    npc->DropCarriedObject();
    Signal(*this, 0);
    SendUnsigned(*this, 2, id);
  }
};

/// Scripted puppet mode. in0 starts it: the NPC's state control is asked for the state of the
/// data's request value (+16; 0: none), out0 when it accepts, out3 when it refuses (with +21
/// the start is tried again every frame). in1 applies the property list (+24, +28 values) to
/// its state control (out1), and with +20 waits for its state to end, which stops the mode.
/// in2 stops it (out2).
class AGNPCPuppetMode final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 32;
  AGNPCPuppetMode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 4, 4, 3, Read<uint32_t>(data, 12)),
        request_(Read<int32_t>(data, 16)),
        waitForState_(Flag(data, 20)),
        retry_(Flag(data, 21)),
        properties_(Ptr32<const StateControlValue>::FromWord(Read<uint32_t>(data, 24)).Get()),
        propertyCount_(Read<uint32_t>(data, 28)) {
    for (uint32_t i = 0; i < 3; ++i) BindSignalInput(i);
    if (properties_ == nullptr || !TailFits(graph, properties_, uint64_t{propertyCount_} * sizeof *properties_))
      propertyCount_ = 0;
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = Npc();
    if (npc == nullptr) return;
    if (reason == kActivateUpdate) {
      Update(*npc);
      return;
    }
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) {
      if (Start(*npc)) {
        Apply(*npc);
        if (Written(*this, 2)) Stop(*npc);
        return;
      }
      if (!npc->levelOrders.puppet && retry_) {
        startPending_ = true;
        StartUpdates();
      }
    }
    if (Written(*this, 1)) Apply(*npc);
    if (Written(*this, 2)) Stop(*npc);
  }

 private:
  bool Start(NpcComponent& npc) {
    if (!npc.levelOrders.puppet && request_ != 0) {
      npc.levelOrders.puppetEnded = false;
      NpcCommandData command;
      command.value = request_;
      ticket_ = npc.IssueCommand(kStateRequestCommand, command);
      if (ticket_.link != nullptr && ticket_.link->status == NpcRequestSlot::kRunning) {
        startPending_ = false;
        npc.levelOrders.puppet = true;
        Signal(*this, 0);
        return true;
      }
    }
    Signal(*this, 3);
    return false;
  }
  void Apply(NpcComponent& npc) {
    if (!npc.levelOrders.puppet) return;
    StateControl* control = npc.stateControl != nullptr ? npc.stateControl->Controller(0) : nullptr;
    for (uint32_t i = 0; control != nullptr && i < propertyCount_; ++i)
      control->SetProperty(&properties_[i], nullptr, 0, false);
    if (waitForState_) {
      waiting_ = true;
      StartUpdates();
    }
    Signal(*this, 1);
  }
  void Stop(NpcComponent& npc) {
    if (npc.levelOrders.puppet) {
      npc.levelOrders.puppet = false;
      npc.levelOrders.puppetEnded = true;
      waiting_ = false;
      ticket_ = {};
      Signal(*this, 2);
    }
    startPending_ = false;
  }
  /// The puppet state has ended once the state control takes requests again.
  void Update(NpcComponent& npc) {
    if (waiting_) {
      if (npc.AcceptsCommands()) {
        StopUpdates();
        Stop(npc);
      }
      return;
    }
    if (!startPending_) {
      StopUpdates();
      return;
    }
    if (Start(npc)) {
      Apply(npc);
      if (!waiting_) StopUpdates();
    }
  }

  int32_t request_ = 0;
  bool waitForState_ = false;
  bool retry_ = false;
  const StateControlValue* properties_ = nullptr;
  uint32_t propertyCount_ = 0;
  NpcRequestSlot ticket_;
  bool waiting_ = false;
  bool startPending_ = false;
};

namespace {

const int32_t kNpcLifeRegistered[] = {
    Add<AGNPCDespawn>(244),
    Add<AGNPCDropHeldObject>(245),
    Add<AGNPCPuppetMode>(264),
};

}  // namespace

}  // namespace zyn::nodes
