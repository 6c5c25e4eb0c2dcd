// The nodes that give an NPC what to fight, flee from, keep away from, look at and be aware
// of: its target offset, look-at, forced combat, next-attack and flee targets and its forced
// awareness.
//
//   253 AGNPCForceTargetForNextAttack  267 AGNPCSetForcedCombatTarget  268 AGNPCSetForcedFleeTarget
//   269 AGNPCSetForcedInstanceAwareness 273 AGNPCSetLookAtTarget       278 AGNPCSetTargetOffset

#include <algorithm>

#include "game/actiongraph/nodes/npc/NpcNodeSupport.h"

namespace zyn::nodes {

namespace {

/// The interaction kind by which a forced combat target offers itself to the NPC.
constexpr uint32_t kForcedTargetInteraction = 21;
constexpr int16_t kNoSelector = -1;

constexpr const char* kCombatTargetReplanReason = "ActionGraph node Npc_SetForcedCombatTarget stopped the ActionPlan";
constexpr const char* kNextAttackReplanReason = "ActionGraph node Npc_ForceTargetForNextAttack stopped the ActionPlan";

}  // namespace

/// A command with a second instance on input 2 (data +8), resolved like the NPC (0: the
/// graph's owner).
class NpcTargetNode : public NpcNode {
 protected:
  NpcTargetNode(ActionGraphInstance& graph, int32_t typeId, uint32_t inputs, const uint8_t* data)
      : NpcNode(graph, typeId, inputs, 1, 1, Read<uint32_t>(data, 4)) {
    BindSignalInput(0);
    BindUnsignedInput(2, &target_.introId, Read<uint32_t>(data, 8));
  }
  NpcComponent* CommandedWithTarget(uint32_t reason) {
    DropTargetWhenWritten();
    return Commanded(reason, 0);
  }
  void DropTargetWhenWritten() { DropWhenWritten(*this, target_, 2); }
  Instance* Target() { return Resolve(*this, target_); }

 private:
  AGInstanceRef target_;
};

/// in0 keeps the NPC between minimum in3 and maximum in4 (at least the minimum) of its target,
/// with the settings in5..in8, and fires out0; in1 clears the distances and fires out1 (in0
/// is then ignored).
class AGNPCSetTargetOffset final : public NpcNode {
 public:
  static constexpr uint32_t kDataBytes = 29;
  AGNPCSetTargetOffset(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcNode(graph, typeId, 9, 2, 2, Read<uint32_t>(data, 4)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindFloatInput(3, &minimum_, Read<float>(data, 8));
    BindFloatInput(4, &maximum_, Read<float>(data, 12));
    for (uint32_t i = 0; i < 3; ++i) BindFloatInput(5 + i, &settings_[i], Read<float>(data, 16 + 4 * i));
    BindBoolInput(8, &flag_, Flag(data, 28));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedByAny(reason, InputBit(0) | InputBit(1));
    if (npc == nullptr) return;
    NpcTargetOffset& offset = npc->levelOrders.targetOffset;
    if (Written(*this, 1)) {
      offset.minimum = offset.maximum = 0.0f;
      Signal(*this, 1);
      return;
    }
    offset.minimum = minimum_;
    offset.maximum = std::max(minimum_, maximum_);
    for (uint32_t i = 0; i < 3; ++i) offset.settings[i] = settings_[i];
    offset.flag = flag_ != 0;
    Signal(*this, 0);
  }

 private:
  float minimum_ = 0.0f;
  float maximum_ = 0.0f;
  float settings_[3] = {0.0f, 0.0f, 0.0f};
  uint8_t flag_ = 0;
};

/// in0 makes the NPC look at instance in2 (when it resolves; else the look-at clears), with
/// the data's selector value (+20) as selector 1 or 2 (+18) when +16 is set; in3 clears it.
class AGNPCSetLookAtTarget final : public NpcTargetNode {
 public:
  static constexpr uint32_t kDataBytes = 24;
  AGNPCSetLookAtTarget(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcTargetNode(graph, typeId, 4, data) {
    BindSignalInput(3);
    if (Flag(data, 16)) {
      const auto value = static_cast<int16_t>(Read<int32_t>(data, 20));
      selectors_[Read<uint8_t>(data, 18) == 2 ? 1 : 0] = value;
    }
  }
  void Activate(uint32_t reason, uintptr_t) override {
    DropTargetWhenWritten();
    NpcComponent* npc = CommandedByAny(reason, InputBit(0) | InputBit(3));
    if (npc == nullptr) return;
    Instance* target = Written(*this, 3) ? nullptr : Target();
    if (target != nullptr)
      npc->SetLookAtTarget(target, selectors_[0], selectors_[1]);
    else
      npc->SetLookAtTarget(nullptr, kNoSelector, kNoSelector);
    Signal(*this, 0);
  }

 private:
  int16_t selectors_[2] = {kNoSelector, kNoSelector};
};

/// Forces the NPC's combat target to instance in2 (in4: none); the target's interaction of the
/// forcing kind sets the NPC's interaction flag to in3; a change stops the plan with +16.
class AGNPCSetForcedCombatTarget final : public NpcTargetNode {
 public:
  static constexpr uint32_t kDataBytes = 17;
  AGNPCSetForcedCombatTarget(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcTargetNode(graph, typeId, 5, data), stopPlan_(Flag(data, 16)) {
    BindBoolInput(3, &interact_, Flag(data, 12));
    BindBoolInput(4, &clear_, Flag(data, 13));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedWithTarget(reason);
    if (npc == nullptr) return;
    const Instance* previous = npc->GetForcedTarget();
    Instance* target = clear_ != 0 ? nullptr : Target();
    npc->SetForcedTarget(target);
    npc->reevaluateTarget = true;
    if (target != nullptr && npc->InteractionData(target, kForcedTargetInteraction) != nullptr)
      npc->levelOrders.forcedTargetInteraction = interact_ != 0;
    if (target != previous && stopPlan_) ReplanNpc(*npc, kCombatTargetReplanReason);
    Signal(*this, 0);
  }

 private:
  bool stopPlan_ = false;
  uint8_t interact_ = 0;
  uint8_t clear_ = 0;
};

/// The NPC's next attack goes at instance in2 (none when it does not resolve), with the flag
/// in3; in4 first stops the plan.
class AGNPCForceTargetForNextAttack final : public NpcTargetNode {
 public:
  static constexpr uint32_t kDataBytes = 14;
  AGNPCForceTargetForNextAttack(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcTargetNode(graph, typeId, 5, data) {
    BindBoolInput(3, &flag_, Flag(data, 12));
    BindBoolInput(4, &stopPlan_, Flag(data, 13));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedWithTarget(reason);
    if (npc == nullptr) return;
    if (stopPlan_ != 0) ReplanNpc(*npc, kNextAttackReplanReason);
    npc->SetForcedNextAttackTarget(Target());
    npc->levelOrders.nextAttackFlag = flag_ != 0;
    Signal(*this, 0);
  }

 private:
  uint8_t flag_ = 0;
  uint8_t stopPlan_ = 0;
};

/// Makes the NPC flee from instance in2 (in3: from nothing); a change drops a plan that flees.
class AGNPCSetForcedFleeTarget final : public NpcTargetNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  AGNPCSetForcedFleeTarget(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcTargetNode(graph, typeId, 4, data) {
    BindBoolInput(3, &clear_, Flag(data, 12));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedWithTarget(reason);
    if (npc == nullptr) return;
    const Instance* previous = npc->GetForcedFleeTarget();
    Instance* target = clear_ != 0 ? nullptr : Target();
    npc->SetForcedFleeTarget(target);
    if (target != previous) npc->AbortPlanWithClass18();  // the flee action's class
    Signal(*this, 0);
  }

 private:
  uint8_t clear_ = 0;
};

/// Adds instance in2 to the NPC's forced awareness (in3 true) or removes it; in4 does the same
/// for the local player. Fires when either applied.
class AGNPCSetForcedInstanceAwareness final : public NpcTargetNode {
 public:
  static constexpr uint32_t kDataBytes = 14;
  AGNPCSetForcedInstanceAwareness(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : NpcTargetNode(graph, typeId, 5, data) {
    BindBoolInput(3, &aware_, Flag(data, 13));
    BindBoolInput(4, &player_, Flag(data, 12));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    NpcComponent* npc = CommandedWithTarget(reason);
    if (npc == nullptr) return;
    InstanceHandleList& list = npc->levelOrders.forcedAwareness;
    const Instance* target = Target();
    if (target != nullptr) list.AddOrRemove(target, aware_ != 0);
    if (player_ != 0) AddOrRemoveLocalPlayer(list, aware_ != 0);
    if (target != nullptr || player_ != 0) Signal(*this, 0);
  }

 private:
  uint8_t aware_ = 0;
  uint8_t player_ = 0;
};

namespace {

const int32_t kNpcTargetsRegistered[] = {
    Add<AGNPCForceTargetForNextAttack>(253),
    Add<AGNPCSetForcedCombatTarget>(267),
    Add<AGNPCSetForcedFleeTarget>(268),
    Add<AGNPCSetForcedInstanceAwareness>(269),
    Add<AGNPCSetLookAtTarget>(273),
    Add<AGNPCSetTargetOffset>(278),
};

}  // namespace

}  // namespace zyn::nodes
