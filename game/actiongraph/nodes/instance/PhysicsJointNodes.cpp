// Nodes that build and drive the joints of an instance's physics joint component by their
// joint index: create and destroy, motors, limits, range watches, rope lengths, the joint's
// events, and pseudo joints whose world anchor follows another instance.
//
//   341 AGPhysicsCreateJoint       342 AGPhysicsDestroyJoint     343 AGPhysicsSetJointMotor
//   344 AGPhysicsSetJointLimits    345 AGPhysicsEnableJointRange 346 AGPhysicsEnableJointMotor
//   347 AGPhysicsJointEvents       348 AGPhysicsRopeLength       339 AGPhysicsPseudoJoint
//   340 AGPhysicsPseudoJointComp

#include <memory>

#include "engine/core/Ptr32.h"
#include "engine/collision/components/InstanceMarkers.h"
#include "engine/core/events/EventMessages.h"
#include "engine/core/math/Angles.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsJoint.h"
#include "engine/physics/RopeSim.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/instance/PhysicsNodeSupport.h"
#include "game/physics/components/PhysicsJointComponent.h"
#include "game/physics/components/PhysicsJointComponentArray.h"
#include "platform/processor/PortableMath.h"

namespace zyn::nodes {

/// A joint description in a node's record: the joint index, the request class the joint's
/// type takes, and a reference to what the other side asks (its anchor, or a gear's joint).
struct JointDescription {
  static constexpr uint32_t kBytes = 12;
  static constexpr uint32_t kGearClass = 3;

  /// Reads the description at `offset`; a reference outside the graph's data asks nothing.
  static JointDescription At(const ActionGraphInstance& graph, const uint8_t* data, uint32_t offset) {
    JointDescription description;
    description.jointIndex = Read<uint16_t>(data, offset);
    description.requestClass = Read<uint32_t>(data, offset + 4);
    const uint8_t* other = Read<Ptr32<const uint8_t>>(data, offset + 8).Get();
    const size_t otherBytes = description.requestClass == kGearClass ? sizeof(uint16_t) : sizeof(JointAnchorSpec);
    if (other != nullptr && TailFits(graph, other, otherBytes)) description.other = other;
    return description;
  }
  JointRequest Request() const { return JointRequest{jointIndex, requestClass, other}; }

  uint16_t jointIndex = 0;
  uint32_t requestClass = 0;
  const void* other = nullptr;
};

/// Makes a joint of the first instance's joint component to the second (or to the world when
/// the second is the first), at the given points when the record asks for them.
class AGPhysicsCreateJoint final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 40 + JointDescription::kBytes;
  AGPhysicsCreateJoint(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 1),
        usePointA_(Flag(data, 36)),
        usePointB_(Flag(data, 37)),
        description_(JointDescription::At(graph, data, 40)) {
    BindUnsignedInput(0, &a_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(1, &b_.introId, Read<uint32_t>(data, 4));
    BindSignalInput(2);
    BindVectorInput(3, pointA_, Read<float>(data, 12), Read<float>(data, 16), Read<float>(data, 20));
    BindVectorInput(4, pointB_, Read<float>(data, 24), Read<float>(data, 28), Read<float>(data, 32));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    if (Written(*this, 0)) a_.cached = {0, 0};
    if (Written(*this, 1)) b_.cached = {0, 0};
    if (!Written(*this, 2)) return;
    Instance* a = Resolve(*this, a_);
    Instance* b = Resolve(*this, b_);
    PhysicsJointComponent* joints = a != nullptr ? FindPhysicsJointComponent(a) : nullptr;
    if (b == nullptr || joints == nullptr) return;
    const Vector3 pointA = VectorOf(pointA_);
    const Vector3 pointB = VectorOf(pointB_);
    joints->CreateJoint(description_.Request(), b, usePointA_ ? &pointA : nullptr, usePointB_ ? &pointB : nullptr);
    Signal(*this, 0);
  }

 private:
  bool usePointA_;
  bool usePointB_;
  JointDescription description_;
  AGInstanceRef a_;
  AGInstanceRef b_;
  float pointA_[3] = {};
  float pointB_[3] = {};
};

/// What the joint commands share: the instance (input 0) and the joint index (input 1, its
/// low 16 bits), and the joint component they act on.
class PhysicsJointCommandNode : public ActionGraphNode {
 protected:
  PhysicsJointCommandNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data, uint32_t inputs)
      : ActionGraphNode(graph, typeId, inputs, 1) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindIntInput(1, &joint_, Read<int32_t>(data, 4));
  }
  /// The joint component when one of the trigger inputs was written, or null.
  PhysicsJointComponent* Triggered(uint32_t reason, uint32_t triggers) {
    if (reason != kActivateInputWritten) return nullptr;
    if (Written(*this, 0)) ref_.cached = {0, 0};
    if ((writtenInputs & triggers) == 0) return nullptr;
    Instance* instance = Resolve(*this, ref_);
    return instance != nullptr ? FindPhysicsJointComponent(instance) : nullptr;
  }
  uint16_t JointIndex() const { return static_cast<uint16_t>(joint_); }
  static constexpr uint32_t Bit(uint32_t input) { return 1u << input; }

 private:
  AGInstanceRef ref_;
  int32_t joint_ = 0;
};

class AGPhysicsDestroyJoint final : public PhysicsJointCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGPhysicsDestroyJoint(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : PhysicsJointCommandNode(graph, typeId, data, 3) {
    BindSignalInput(2);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    PhysicsJointComponent* joints = Triggered(reason, Bit(2));
    if (joints == nullptr) return;
    joints->DestroyJoint(JointIndex());
    Signal(*this, 0);
  }
};

class AGPhysicsSetJointMotor final : public PhysicsJointCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 13;
  AGPhysicsSetJointMotor(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : PhysicsJointCommandNode(graph, typeId, data, 5) {
    BindIntInput(2, &motorSet_, Read<int32_t>(data, 8));
    BindBoolInput(3, &enable_, Flag(data, 12));
    BindSignalInput(4);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    PhysicsJointComponent* joints = Triggered(reason, Bit(4));
    if (joints == nullptr) return;
    joints->SetJointMotor(JointIndex(), motorSet_, enable_ != 0);
    Signal(*this, 0);
  }

 private:
  int32_t motorSet_ = 0;
  uint8_t enable_ = 0;
};

class AGPhysicsSetJointLimits final : public PhysicsJointCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGPhysicsSetJointLimits(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : PhysicsJointCommandNode(graph, typeId, data, 4) {
    BindIntInput(2, &limitSet_, Read<int32_t>(data, 8));
    BindSignalInput(3);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    PhysicsJointComponent* joints = Triggered(reason, Bit(3));
    if (joints == nullptr) return;
    joints->SetJointLimits(JointIndex(), limitSet_);
    Signal(*this, 0);
  }

 private:
  int32_t limitSet_ = 0;
};

/// Switches a range watch of the joint on (input 3) or off (input 4).
class AGPhysicsEnableJointRange final : public PhysicsJointCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGPhysicsEnableJointRange(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : PhysicsJointCommandNode(graph, typeId, data, 5) {
    BindIntInput(2, &range_, Read<int32_t>(data, 8));
    BindSignalInput(3);
    BindSignalInput(4);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    PhysicsJointComponent* joints = Triggered(reason, Bit(3) | Bit(4));
    if (joints == nullptr) return;
    joints->EnableJointRange(JointIndex(), range_, Written(*this, 3));
    Signal(*this, 0);
  }

 private:
  int32_t range_ = 0;
};

/// Switches the joint's motors on (input 2) or off (input 3).
class AGPhysicsEnableJointMotor final : public PhysicsJointCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  AGPhysicsEnableJointMotor(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : PhysicsJointCommandNode(graph, typeId, data, 4) {
    BindSignalInput(2);
    BindSignalInput(3);
  }
  void Activate(uint32_t reason, uintptr_t) override {
    PhysicsJointComponent* joints = Triggered(reason, Bit(2) | Bit(3));
    if (joints == nullptr) return;
    joints->EnableJointMotor(JointIndex(), Written(*this, 2));
    Signal(*this, 0);
  }
};

/// Gives a live rope joint a new length: the joint the whole of it, its drawn rope 0.9 of it.
class AGPhysicsRopeLength final : public PhysicsJointCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  AGPhysicsRopeLength(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : PhysicsJointCommandNode(graph, typeId, data, 4) {
    BindSignalInput(2);
    BindFloatInput(3, &length_, Read<float>(data, 12));
  }
  void Activate(uint32_t reason, uintptr_t) override {
    PhysicsJointComponent* joints = Triggered(reason, Bit(2));
    const PhysicsJointEntry* entry = joints != nullptr ? joints->FindEntry(JointIndex()) : nullptr;
    if (entry == nullptr || !(length_ > 0.0f)) return;
    if (entry->joint != nullptr) entry->joint->SetLength(length_);  // never below its least length
    if (entry->rope != nullptr) entry->rope->SetLength(kRopeDrawnShare * length_);
    Signal(*this, 0);
  }

 private:
  float length_ = 0.0f;
};

/// Hears the joint events of an instance for one joint: built, removed, and its range
/// entered or left for one range.
class AGPhysicsJointEvents final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  AGPhysicsJointEvents(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 4) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindIntInput(1, &joint_, Read<int32_t>(data, 4));
    BindIntInput(2, &value_, Read<int32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) {
      if (!Written(*this, 0)) return;
      ref_.cached = {0, 0};
    } else if (reason != kActivateStart) {
      return;
    }
    listener_ = std::make_unique<AGJointEventsListener>(*this, GetInstanceIdOrOwner(ref_.introId, true));
  }

  void Hear(const PhysicsJointEventPayload& event) {
    if (event.jointIndex != static_cast<uint32_t>(joint_)) return;
    switch (event.kind) {
      case PhysicsJointEventPayload::kCreated: Signal(*this, 0); break;
      case PhysicsJointEventPayload::kDestroyed: Signal(*this, 1); break;
      case PhysicsJointEventPayload::kRangeEntered:
      case PhysicsJointEventPayload::kRangeLeft:
        if (event.rangeIndex == static_cast<uint32_t>(value_)) Signal(*this, event.kind);
        break;
      default: break;
    }
  }

  class AGJointEventsListener final : public EventListener {
   public:
    AGJointEventsListener(AGPhysicsJointEvents& node, uint32_t instanceId)
        : EventListener(kPhysicsJointEvent, instanceId, nullptr, kUnsetUserWord, kUnsetUserWord, kRegistered | kImmediate),
          node_(node) {}
    void HandleEvent(EventId, Msg* message) override {
      const void* payload = message != nullptr ? message->GetPayload() : nullptr;
      if (payload == nullptr) return;
      PhysicsJointEventPayload event;
      memcpy(&event, payload, sizeof event);
      node_.Hear(event);
    }

   private:
    AGPhysicsJointEvents& node_;
  };

 private:
  AGInstanceRef ref_;
  int32_t joint_ = 0;
  int32_t value_ = 0;
  std::unique_ptr<AGJointEventsListener> listener_;
};

namespace pseudo {

/// Pulls a joint's world side to a point: the anchor of a joint whose first side is the world
/// is a world point. False for a joint that no longer holds a body, or joins two bodies.
bool PullWorldAnchor(PhysicsJoint& joint, const Vector3& point) {
  if (joint.bodyA != nullptr || joint.bodyB == nullptr) return false;
  joint.anchorA = point;
  joint.bodyB->Wake();
  return true;
}

/// The marker matrix of an anchor instance; false when the marker cannot be found.
bool AnchorMatrix(Instance* anchor, const MarkerRef& marker, Matrix* out) {
  return anchor != nullptr && GetMarkerMatrix(anchor, marker, out, false) != 0;
}

/// A horizontal unit direction of a matrix's x axis; zero when it is upright.
Vector3 HeadingOf(const Matrix& m) {
  Vector3 h = Row(m, 0);
  h.z = 0.0f;
  if (!h.IsNormalizable()) return {};
  h.Normalize();
  return h;
}

/// A vector turned about the world's vertical by an angle.
Vector3 TurnedAboutZ(const Vector3& v, float angle) {
  const float c = Cos(angle);
  const float s = Sin(angle);
  return {c * v.x - s * v.y, s * v.x + c * v.y, v.z, 0.0f};
}

/// The composite an instance belongs to: its own as the owner, its parent's as a section.
UberObjectComposite* CompositeOf(Instance* instance) {
  if (instance == nullptr) return nullptr;
  return IsCompositeOwner(*instance) ? UberObjectComposite::FromInstance(instance) : GetParentComposite(instance);
}

}  // namespace pseudo

/// Makes a joint of a composite's joint table and drags its world anchor after a marker of
/// another instance every frame, until it is destroyed or gone.
class AGPhysicsPseudoJoint final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  AGPhysicsPseudoJoint(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 5, 1), marker_(Read<MarkerRef>(data, 12)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &composite_.introId, Read<uint32_t>(data, 0));
    BindIntInput(3, &record_, Read<int32_t>(data, 4));
    BindUnsignedInput(4, &anchor_.introId, Read<uint32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) {
      if (Written(*this, 2)) composite_.cached = {0, 0};
      if (Written(*this, 4)) anchor_.cached = {0, 0};
      UberObjectComposite* composite = pseudo::CompositeOf(Resolve(*this, composite_));
      if (composite == nullptr || record_ < 0 || (!Written(*this, 0) && !Written(*this, 1))) return;
      if (Written(*this, 0)) {
        composite->joints.Add(*composite, static_cast<uint32_t>(record_));
        StartUpdates();
      } else {
        composite->joints.Destroy(*composite, static_cast<uint32_t>(record_));
        StopUpdates();
      }
      Signal(*this, 0);
      return;
    }
    if (reason != kActivateUpdate) return;
    // The joint is looked up every frame: the composite frees it when it breaks or goes.
    UberObjectComposite* composite = pseudo::CompositeOf(Resolve(*this, composite_));
    const UberJointEntry* entry = composite != nullptr && record_ >= 0 ? composite->joints.Find(static_cast<uint32_t>(record_)) : nullptr;
    auto* joint = entry != nullptr ? static_cast<PhysicsJoint*>(entry->parts.joint) : nullptr;
    Matrix at;
    if (joint == nullptr || !pseudo::AnchorMatrix(Resolve(*this, anchor_), marker_, &at) ||
        !pseudo::PullWorldAnchor(*joint, Row(at, 3))) {
      StopUpdates();
    }
  }

 private:
  MarkerRef marker_;
  AGInstanceRef composite_;
  int32_t record_ = 0;
  AGInstanceRef anchor_;
};

/// Makes a joint of an instance's joint component at a marker of another instance and drags
/// its world anchor after that marker every frame, turning the joint's frame with the
/// marker's heading when asked.
class AGPhysicsPseudoJointComp final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 25;
  AGPhysicsPseudoJointComp(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 4, 1),
        marker_(Read<MarkerRef>(data, 8)),
        description_(JointDescription::At(graph, data, 12)),
        followHeading_(Flag(data, 24)) {
    BindSignalInput(0);
    BindSignalInput(1);
    BindUnsignedInput(2, &ref_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(3, &anchor_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason == kActivateInputWritten) {
      if (Written(*this, 2)) ref_.cached = {0, 0};
      if (Written(*this, 3)) anchor_.cached = {0, 0};
      if (Written(*this, 0)) Create();
      else if (Written(*this, 1)) Destroy();
      return;
    }
    if (reason == kActivateUpdate && !Follow()) StopUpdates();
  }

 private:
  void Create() {
    Instance* instance = Resolve(*this, ref_);
    PhysicsJointComponent* joints = instance != nullptr ? FindPhysicsJointComponent(instance) : nullptr;
    Matrix at;
    if (joints == nullptr || !pseudo::AnchorMatrix(Resolve(*this, anchor_), marker_, &at)) return;
    const Vector3 point = Row(at, 3);
    joints->CreateJoint(description_.Request(), nullptr, &point, nullptr);
    PhysicsJoint* joint = joints->FindJoint(description_.jointIndex);
    if (joint == nullptr) return;
    if (followHeading_) {
      joint->GetFrameA(&frame_[0], &frame_[1], &frame_[2]);
      heading_ = pseudo::HeadingOf(at);
    }
    StartUpdates();
    Signal(*this, 0);
  }
  void Destroy() {
    Instance* instance = Resolve(*this, ref_);
    PhysicsJointComponent* joints = instance != nullptr ? FindPhysicsJointComponent(instance) : nullptr;
    if (joints == nullptr) return;
    joints->DestroyJoint(description_.jointIndex);
    StopUpdates();
    Signal(*this, 0);
  }
  bool Follow() {
    Instance* instance = Resolve(*this, ref_);
    const PhysicsJointComponent* joints = instance != nullptr ? FindPhysicsJointComponent(instance) : nullptr;
    PhysicsJoint* joint = joints != nullptr ? joints->FindJoint(description_.jointIndex) : nullptr;
    Matrix at;
    if (joint == nullptr || !pseudo::AnchorMatrix(Resolve(*this, anchor_), marker_, &at) ||
        !pseudo::PullWorldAnchor(*joint, Row(at, 3))) {
      return false;
    }
    if (followHeading_) {
      const float turn = HeadingDifference(heading_, pseudo::HeadingOf(at));
      joint->SetFrameA(pseudo::TurnedAboutZ(frame_[0], turn), pseudo::TurnedAboutZ(frame_[1], turn),
                       pseudo::TurnedAboutZ(frame_[2], turn));
    }
    return true;
  }

  MarkerRef marker_;
  JointDescription description_;
  bool followHeading_;
  AGInstanceRef ref_;
  AGInstanceRef anchor_;
  Vector3 frame_[3] = {};
  Vector3 heading_ = {};
};

namespace {
const int32_t kPhysicsJointRegistered[] = {
    Add<AGPhysicsPseudoJoint>(339),      Add<AGPhysicsPseudoJointComp>(340),
    Add<AGPhysicsCreateJoint>(341),      Add<AGPhysicsDestroyJoint>(342),     Add<AGPhysicsSetJointMotor>(343),
    Add<AGPhysicsSetJointLimits>(344),   Add<AGPhysicsEnableJointRange>(345), Add<AGPhysicsEnableJointMotor>(346),
    Add<AGPhysicsJointEvents>(347),      Add<AGPhysicsRopeLength>(348),
};
}  // namespace

}  // namespace zyn::nodes
