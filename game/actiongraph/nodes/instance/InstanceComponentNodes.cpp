// Instance nodes that drive one component of an instance: the capture flag, the switches of
// its collision primitives and of its collision proxy, and its navigation planner obstacle.
//
//   113 AGInstanceFlagNode      101 AGCollisionIDNode      102 AGCollisionRefNode
//   151 AGInstancePlannerObstacle

#include <memory>

#include "engine/collision/components/CollideComponent.h"
#include "engine/collision/components/CollideComponentArray.h"
#include "engine/collision/components/CollideSettings.h"
#include "engine/core/time/Clock.h"
#include "engine/instance/InstanceArray.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/flags/FlagComponent.h"
#include "game/physics/ProxyComponent.h"
#include "game/physics/ProxyComponentArray.h"

namespace zyn::nodes {

/// Resets, captures and measures a capture flag, and reports its captures.
class AGInstanceFlagNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;

  AGInstanceFlagNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 7, 3) {
    BindUnsignedInput(0, &flag_.introId, Read<uint32_t>(data, 0));
    BindSignalInput(1);
    BindSignalInput(2);
    BindUnsignedInput(3, &playerId_, Read<uint32_t>(data, 4));
    BindUnsignedInput(4, &reference_.introId, Read<uint32_t>(data, 8));
    BindSignalInput(5);
    BindFloatInput(6, &value_, Read<float>(data, 12));
  }
  ~AGInstanceFlagNode() override { ReleaseGoal(); }

  void Activate(uint32_t reason, uintptr_t) override {
    const bool flagChanged = reason == kActivateInputWritten && Written(*this, 0);
    if (flagChanged) flag_.cached = {0, 0};
    // The listener names the flag by intro id, so it is made even before the flag is born.
    if (flagChanged || reason == kActivateStart) Listen();
    if (reason != kActivateInputWritten) return;
    FlagComponent* flag = Flag();
    if (flag == nullptr) return;
    if (flagChanged || Written(*this, 4)) {
      reference_.cached = {0, 0};
      SetReference(*flag);
    }
    if (Written(*this, 1)) flag->Reset(ReadCounterMicroseconds());
    if (Written(*this, 2)) flag->Capture(playerId_ != 0 ? FindInstanceByIntroID(playerId_) : nullptr);
    if (Written(*this, 5)) SendFloat(*this, 2, flag->CurrentDistanceFraction());
    if (Written(*this, 6)) flag->graphValue = value_;
  }

 private:
  using Listener = NodeEventListener<AGInstanceFlagNode>;

  FlagComponent* Flag() {
    Instance* instance = Resolve(*this, flag_);
    return instance != nullptr ? FindFlagComponent(instance) : nullptr;
  }
  // Listens for captures of the flag the node names now (its owner for id 0).
  void Listen() {
    const uint32_t id = flag_.introId != 0 ? flag_.introId : GetOwnerInstanceId();
    listener_ = std::make_unique<Listener>("evFlagCaptured", id, *this, &AGInstanceFlagNode::OnCaptured);
  }
  void OnCaptured() {
    const FlagComponent* flag = Flag();
    if (flag == nullptr) return;
    SendInt(*this, 1, flag->Team());
    Signal(*this, 0);
  }
  // The reference instance is where the distance ratio is measured from: the flag keeps a
  // pointer to the node's copy of its position, so the node takes it back from any flag it
  // gave it to before giving it again or going away.
  void SetReference(FlagComponent& flag) {
    ReleaseGoal();
    const Instance* reference = Resolve(*this, reference_);
    if (reference == nullptr) {
      flag.SetGoalPosition(nullptr);
      return;
    }
    goal_ = reference->position;
    goalFlagId_ = flag.owner != nullptr ? flag.owner->uniqueId : 0;
    flag.SetGoalPosition(&goal_);
  }
  void ReleaseGoal() {
    if (goalFlagId_ == 0) return;
    Instance* holder = FindInstanceByIntroID(goalFlagId_);
    FlagComponent* flag = holder != nullptr ? FindFlagComponent(holder) : nullptr;
    if (flag != nullptr && flag->goalPosition == &goal_) flag->SetGoalPosition(nullptr);
    goalFlagId_ = 0;
  }

  AGInstanceRef flag_;
  AGInstanceRef reference_;
  uint32_t playerId_ = 0;
  float value_ = 0.0f;
  Vector3 goal_ = {};
  uint32_t goalFlagId_ = 0;
  std::unique_ptr<Listener> listener_;
};

/// What both collision switch nodes share: the instance and its collide component, and the
/// state each fired input reports on output 0.
class CollisionSwitchNode : public ActionGraphNode {
 protected:
  CollisionSwitchNode(ActionGraphInstance& graph, int32_t typeId, uint32_t inputs, uint32_t dataReference)
      : ActionGraphNode(graph, typeId, inputs, 3) {
    BindUnsignedInput(0, &ref_.introId, dataReference);
  }
  /// The instance's collide component after input 0 is taken into account; null: nothing to do.
  CollideComponent* Component(Instance** instance) {
    if (Written(*this, 0)) ref_.cached = {0, 0};
    *instance = Resolve(*this, ref_);
    return *instance != nullptr ? FindCollideComponent(*instance) : nullptr;
  }

 private:
  AGInstanceRef ref_;
};

/// Switches an instance's primitives of one collision id, and the collision of its proxy.
class AGCollisionIDNode final : public CollisionSwitchNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  /// The id that names the whole component.
  static constexpr int32_t kWholeComponent = -1;
  /// The proxy mask bit the graphs own.
  static constexpr uint32_t kGraphProxyBit = 3;

  AGCollisionIDNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : CollisionSwitchNode(graph, typeId, 8, Read<uint32_t>(data, 0)) {
    BindIntInput(1, &id_, Read<int32_t>(data, 4));
    for (uint32_t input = 2; input < 8; ++input) BindSignalInput(input);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    Instance* instance = nullptr;
    CollideComponent* collide = Component(&instance);
    if (collide == nullptr) return;
    if (Written(*this, 2)) Switch(*collide, false);
    if (Written(*this, 3)) Switch(*collide, true);
    if (Written(*this, 4)) SendBool(*this, 0, IsOn(*collide));
    ProxyComponent* proxy = FindProxyComponent(instance);
    if (Written(*this, 5)) {
      if (proxy != nullptr) proxy->SetMaskBit(true, kGraphProxyBit);
      SendBool(*this, 0, false);
    }
    if (Written(*this, 6)) {
      if (proxy != nullptr) proxy->SetMaskBit(false, kGraphProxyBit);
      SendBool(*this, 0, true);
    }
    if (Written(*this, 7))
      SendBool(*this, 0, proxy != nullptr && (proxy->mask != 0 || (proxy->flags & ProxyComponent::kLocked) == 0));
  }

 private:
  void Switch(CollideComponent& collide, bool enable) {
    collide.AddGroupRule(enable, id_);
    SendBool(*this, 0, enable);
  }
  // The whole component is on while its collision-off flag is clear.
  bool IsOn(const CollideComponent& collide) const {
    if (id_ == kWholeComponent) return (collide.flags & CollideComponent::kCollisionOff) == 0;
    uint32_t matching = 0;
    return collide.CountPrimsInGroup(id_, &matching) != 0;
  }

  int32_t id_ = 0;
};

/// Switches the primitives of one kind and sub-group of an instance.
class AGCollisionRefNode final : public CollisionSwitchNode {
 public:
  static constexpr uint32_t kDataBytes = 12;

  AGCollisionRefNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : CollisionSwitchNode(graph, typeId, 4, Read<uint32_t>(data, 0)),
        kind_(Read<int32_t>(data, 4)),
        subGroup_(Read<int32_t>(data, 8)) {
    for (uint32_t input = 1; input < 4; ++input) BindSignalInput(input);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    Instance* instance = nullptr;
    CollideComponent* collide = Component(&instance);
    if (collide == nullptr) return;
    for (uint32_t input = 1; input < 3; ++input) {
      if (!Written(*this, input)) continue;
      const bool enable = input == 2;
      collide->AddKindRule(enable, kind_, subGroup_);
      SendBool(*this, 0, enable);
    }
    if (Written(*this, 3)) {
      uint32_t matching = 0;
      SendBool(*this, 0, collide->CountPrimsOfKind(kind_, subGroup_, &matching) != 0);
    }
  }

 private:
  int32_t kind_;
  int32_t subGroup_;
};

/// Switches the planner obstacle of an instance (of each section of a composite) whose
/// collision settings key it with the node's id.
class AGInstancePlannerObstacle final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 9;

  AGInstancePlannerObstacle(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 2) {
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(2, &obstacleId_, Read<uint32_t>(data, 4));
    BindBoolInput(3, &enable_, Flag(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 1)) ref_.cached = {0, 0};
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    bool matched = false;
    if (IsCompositeOwner(*instance)) {
      const UberObjectComposite* composite = UberObjectComposite::FromInstance(instance);
      for (size_t i = 0; i < composite->sections.size(); ++i) {
        if (Instance* section = composite->GetSectionInstance(static_cast<int32_t>(i))) matched |= Switch(*section);
      }
    } else {
      matched = Switch(*instance);
    }
    if (!matched) return;
    Signal(*this, 0);
    SendBool(*this, 1, enable_ != 0);
  }

 private:
  // The collision obstacle is the instance's only one with an id (its planner key); fire
  // obstacles carry no id in their data, so no graph names them.
  bool Switch(Instance& instance) {
    CollideComponent* collide = FindCollideComponent(&instance);
    const CollideSettings* settings = collide != nullptr ? collide->settings : nullptr;
    if (settings == nullptr || (settings->flags & CollideSettings::kObstacleKeyed) == 0 ||
        settings->obstacleKey != obstacleId_)
      return false;
    // Switching on an obstacle that is on would register it with the planner twice.
    if (enable_ == 0) collide->DestroyObstacle();
    else if (collide->obstacle == nullptr) collide->CreateObstacle();
    return true;
  }

  AGInstanceRef ref_;
  uint32_t obstacleId_ = 0;
  uint8_t enable_ = 0;
};

namespace {

const int32_t kComponentRegistered[] = {
    Add<AGInstanceFlagNode>(113),
    Add<AGCollisionIDNode>(101),
    Add<AGCollisionRefNode>(102),
    Add<AGInstancePlannerObstacle>(151),
};

}  // namespace

}  // namespace zyn::nodes
