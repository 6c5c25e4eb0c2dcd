// Instance nodes that test and watch the anim goals of an instance's animated component.
//
//   141 InstanceIsAnimGoal      98 InstanceAnimGoalChanged

#include <memory>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/components/AnimatedComponent.h"
#include "engine/anim/graph/components/AnimatedComponentArray.h"
#include "engine/instance/InstanceArray.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"

namespace zyn::nodes {

/// The goal slots that carry no named value to wait for.
inline constexpr uint32_t kUnnamedGoalSlotA = 8;
inline constexpr uint32_t kUnnamedGoalSlotB = 17;

/// The value of goal slot `slot` of the instance; false without an animated component or
/// for a slot out of range.
inline bool ReadAnimGoal(const Instance* instance, uint32_t slot, uint32_t* value) {
  if (instance == nullptr || slot >= kAnimGoalKinds) return false;
  AnimatedComponent* animated = FindAnimatedComponent(*instance);
  if (animated == nullptr) return false;
  *value = animated->GetAnimGoal(slot);
  return true;
}

/// Tests whether an anim goal of an instance holds a value.
class InstanceIsAnimGoal final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;

  InstanceIsAnimGoal(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 3), slot_(Read<uint32_t>(data, 0)), named_(Read<uint32_t>(data, 8)) {
    BindSignalInput(0);
    BindIntInput(1, &expected_, Read<int32_t>(data, 12));
    BindUnsignedInput(2, &ref_.introId, Read<uint32_t>(data, 16));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateStart && reason != kActivateInputWritten) return;
    if (Written(*this, 2)) ref_.cached = {0, 0};
    uint32_t value = 0;
    if (!Written(*this, 0) || !ReadAnimGoal(Resolve(*this, ref_), slot_, &value)) return;
    const uint32_t expected = expected_ != 0 ? static_cast<uint32_t>(expected_) : named_;
    Signal(*this, value == expected ? 0 : 1);
    SendInt(*this, 2, static_cast<int32_t>(value));
  }

 private:
  uint32_t slot_;
  uint32_t named_;
  int32_t expected_ = 0;
  AGInstanceRef ref_;
};

/// Watches an anim goal of an instance: fires when it takes the value, and when it leaves it
/// after having taken it.
class InstanceAnimGoalChanged final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 21;

  InstanceAnimGoalChanged(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 4),
        slot_(Read<uint32_t>(data, 0)),
        named_(HasNamedValue(slot_) ? Read<uint32_t>(data, 8) : 0) {
    BindIntInput(0, &expected_, Read<int32_t>(data, 12));
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 16));
    BindSignalInput(2);
    BindBoolInput(3, &stopped_, Flag(data, 20));
    if (stopped_ == 0) StartUpdates();
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateStart) {
      if (listener_ == nullptr && stopped_ == 0) Watch();
    } else if (reason == kActivateUpdate) {
      Step();
    } else if (reason == kActivateInputWritten) {
      Input();
    }
  }

 private:
  using Listener = NodeEventListener<InstanceAnimGoalChanged>;

  static bool HasNamedValue(uint32_t slot) {
    return slot != kUnnamedGoalSlotA && slot != kUnnamedGoalSlotB && slot < kAnimGoalKinds;
  }
  // Listens to the instance the reference names now; false when it is not alive.
  bool Watch() {
    const Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return false;
    listener_ = std::make_unique<Listener>("Instance_AnimGoal_Changed", instance->uniqueId, *this,
                                           &InstanceAnimGoalChanged::OnChanged);
    changed_ = false;
    matched_ = false;
    watchedId_ = instance->uniqueId;
    stopped_ = 0;
    StartUpdates();
    return true;
  }
  void OnChanged() { changed_ = true; }
  void Step() {
    if (stopped_ != 0 || !changed_) return;
    changed_ = false;
    uint32_t value = 0;
    if (!ReadAnimGoal(Resolve(*this, ref_), slot_, &value)) return;
    const uint32_t expected = expected_ != 0 ? static_cast<uint32_t>(expected_) : named_;
    if (value == expected) {
      Signal(*this, 0);
      matched_ = true;
    } else if (matched_) {
      Signal(*this, 1);
      matched_ = false;
    }
  }
  void Input() {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (Written(*this, 3)) {
      listener_.reset();
      changed_ = false;
      matched_ = false;
      stopped_ = 1;
      StopUpdates();
      Signal(*this, 3);
      return;
    }
    const bool start = Written(*this, 2);
    if (!(start && stopped_ != 0) && !(Written(*this, 1) && stopped_ == 0)) return;
    const Instance* instance = Resolve(*this, ref_);
    if (listener_ != nullptr && (instance == nullptr || instance->uniqueId != watchedId_)) listener_.reset();
    if (listener_ == nullptr && Watch() && start) Signal(*this, 2);
  }

  uint32_t slot_;
  uint32_t named_;
  int32_t expected_ = 0;
  AGInstanceRef ref_;
  uint8_t stopped_ = 0;
  bool changed_ = false;
  bool matched_ = false;
  uint32_t watchedId_ = 0;
  std::unique_ptr<Listener> listener_;
};

namespace {

const int32_t kAnimGoalRegistered[] = {
    Add<InstanceIsAnimGoal>(141),
    Add<InstanceAnimGoalChanged>(98),
};

}  // namespace

}  // namespace zyn::nodes
