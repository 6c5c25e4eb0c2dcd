// The node that makes an NPC use an object, stop using it, and hear the phases of its use.
//
//   285 AGNPCUseObject

#include <memory>

#include "engine/core/events/EventManager.h"
#include "engine/core/events/EventSystem.h"
#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"
#include "game/actiongraph/nodes/npc/NpcStatusListener.h"

namespace zyn::nodes {

namespace {

/// The interaction kinds through which an object offers itself to be used.
constexpr int32_t kUseInteraction = 20;
constexpr int32_t kAltUseInteraction = 2;
/// Status codes of the phases of an object use, passed on as outputs 1 to 3.
constexpr int32_t kFirstUsePhase = 14;
constexpr int32_t kUsePhases = 3;

constexpr const char* kNewObjectReplanReason = "ActionGraph node Npc_UseObject stopped the ActionPlan (new object requested)";
constexpr const char* kUnusableReplanReason = "ActionGraph node Npc_UseObject stopped the ActionPlan (object unusable)";

}  // namespace

/// in0 makes the NPC use object in2 (with +36 after stopping its current use; +37 stops its
/// plan; in6 the use's flag); an object it cannot use ends a current use. in7 stops the use
/// (with +39 only of object in2), telling the NPC "interact_use_abort" (+38: when its animation
/// finishes). Outputs 1 to 3 pass on the use's phases, one a frame.
class AGNPCUseObject final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 40;
  AGNPCUseObject(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 9, 4, 1, Read<uint32_t>(data, 4)),
        stopFirst_(Flag(data, 36)),
        stopPlanOnNew_(Flag(data, 37)),
        abortWhenAnimFinishes_(Flag(data, 38)),
        stopOnlyThis_(Flag(data, 39)),
        listener_(std::make_unique<NpcStatusListener>(kNpcStatusEvent,
                                                      [this](const NpcStatusPayload& s) { OnStatus(s); })) {
    BindSignalInput(0);
    BindUnsignedInput(2, &object_.introId, Read<uint32_t>(data, 8));
    for (uint32_t i = 0; i < 3; ++i) BindIntInput(3 + i, &values_[i], Read<int32_t>(data, 12 + 4 * i));
    BindBoolInput(6, &flag_, Flag(data, 24));
    BindSignalInput(7);
    BindSignalInput(8);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    DropWhenWritten(*this, object_, 2);
    if (reason == kActivateUpdate) {
      const int32_t bit = pending_.Take(kPhaseOrder);
      if (bit >= 0) Signal(*this, 1 + static_cast<uint32_t>(bit));
      if (!pending_.Any()) StopUpdates();
      return;
    }
    NpcComponent* npc = Npc();
    if (reason != kActivateInputWritten || npc == nullptr) return;
    if (Written(*this, 7)) {
      Instance* current = npc->FirstUsedObject();
      if (stopOnlyThis_ && (current == nullptr || ResolveIfSet(*this, object_) != current)) return;
      StopUsing(*npc);
      return;
    }
    if (Written(*this, 0)) Use(*npc);
  }

 private:
  static constexpr uint8_t kPhaseOrder[] = {0, 1, 2};

  void StopUsing(NpcComponent& npc) const {
    if (Instance* current = npc.FirstUsedObject()) npc.RemoveUsedObject(current, false);
    if (EventManager* events = GetEventManager())
      events->SendByName(abortWhenAnimFinishes_ ? "interact_use_abort_WhenAnimFinishes" : "interact_use_abort",
                         npc.instance, 0, nullptr, 0);
  }
  void Use(NpcComponent& npc) {
    Instance* object = ResolveIfSet(*this, object_);
    if (stopFirst_) StopUsing(npc);
    const bool usable = object != nullptr && (npc.FindInteraction(object, kUseInteraction) != nullptr ||
                                              npc.FindInteraction(object, kAltUseInteraction) != nullptr);
    if (!usable) {
      if (Instance* current = npc.FirstUsedObject()) {
        ReplanNpc(npc, kUnusableReplanReason);
        npc.RemoveUsedObject(current, false);
        Signal(*this, 0);
      }
      return;
    }
    if (!npc.AddUsedObject(object, 0, true, true, values_[2], values_[1], false, false)) return;
    if (stopPlanOnNew_) ReplanNpc(npc, kNewObjectReplanReason);
    npc.levelOrders.useObjectFlag = flag_ != 0;
    Signal(*this, 0);
  }
  void OnStatus(const NpcStatusPayload& status) {
    const int32_t phase = status.code - kFirstUsePhase;
    if (phase < 0 || phase >= kUsePhases) return;
    const Instance* npc = Resolve(*this, NpcRef());
    const Instance* object = ResolveIfSet(*this, object_);
    if (npc == nullptr || !(status.npc == npc->handle)) return;
    if (object != nullptr && !(status.object == object->handle)) return;
    pending_.Set(static_cast<uint32_t>(phase));
    StartUpdates();
  }

  AGInstanceRef object_;
  int32_t values_[3] = {0, 0, 0};
  uint8_t flag_ = 0;
  bool stopFirst_ = false;
  bool stopPlanOnNew_ = false;
  bool abortWhenAnimFinishes_ = false;
  bool stopOnlyThis_ = false;
  PendingReports pending_;
  std::unique_ptr<NpcStatusListener> listener_;
};

namespace {

const int32_t kNpcUseObjectRegistered = Add<AGNPCUseObject>(285);

}  // namespace

}  // namespace zyn::nodes
