// Nodes that edit the joints of a composite object: make and undo the joint of a definition,
// read the speed of the body a joint moves, give a rope a new length, switch joint ranges for
// a section, and hand link
// joints, motors and limits to the object's script (its uber-object base binds them).
//
//   435 AGObjectCreateJoint          437 AGObjectDestroyJoint         460 AGObjectJointForce
//   447 AGObjectEnableJointRange     442 AGObjectDisableJointRange
//   448 AGObjectEngageLinkJoint      443 AGObjectDisengageLinkJoint
//   446 AGObjectEnableJointMotorNode 441 AGObjectDisableJointMotorNode
//   466 AGObjectSetJointMotor        465 AGObjectSetJointLimits       464 AGObjectRopeLength

#include <cmath>

#include "engine/core/Ptr32.h"
#include "engine/instance/components/uberjoints/UberJointDefinition.h"
#include "engine/instance/components/uberjoints/UberJointParts.h"
#include "engine/instance/uber/UberObjectComposite.h"
#include "engine/instance/uber/UberObjectSection.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/script/gc/ScriptHeap.h"
#include "engine/script/natives/instances/NsInstance.h"
#include "engine/script/natives/instances/NsUberObjectBase.h"
#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/actiongraph/nodes/instance/PhysicsNodeSupport.h"
#include "game/physics/components/GameUberJointLinks.h"

namespace zyn::nodes {

namespace joints {

/// Positions of the uber-object base's joint natives, through which the object's script
/// type binds the joint commands.
enum UberJointMethod : uint32_t {
  kDisableMotors = 7,
  kEnableMotors = 8,
  kEngageJoint = 11,
  kDisengageJoint = 12,
  kSetLimits = 13,
  kSetMotor = 14,
};

/// The composite an object stands for: its own, or the one it is a section of; null else.
inline UberObjectComposite* CompositeOfObject(const Instance* instance) {
  if (instance == nullptr) return nullptr;
  if (UberObjectComposite* own = UberObjectComposite::FromInstance(instance)) return own;
  const UberObjectSection* section = GetUberObjectSection(instance);
  return section != nullptr ? section->composite : nullptr;
}

/// Calls a joint native of the object's script with a value of `count` words (a joint index,
/// then a record index). The value lives in script memory for the call, as values of script
/// code do. False without a script object.
inline bool CallJointMethod(const Instance& object, UberJointMethod method, const int32_t* words, uint32_t count) {
  ScriptObject* script = ScriptObjectOfInstance(&object);
  if (script == nullptr) return false;
  auto* value = static_cast<int32_t*>(ScriptAlloc(sizeof(int32_t) * count));
  if (value == nullptr) return true;
  for (uint32_t i = 0; i < count; ++i) value[i] = words[i];
  const uint32_t argument = Ptr32<int32_t>(value).Word();
  CallUberObjectMethod(script, method, 1, &argument);
  ScriptFree(value);
  return true;
}

}  // namespace joints

/// Makes the joint of a definition inside the composite, or between it and another instance
/// (standing in for the definition's section A with two marker selectors).
class AGObjectCreateJoint final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 15;

  AGObjectCreateJoint(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 4, 1, Read<uint32_t>(data, 0)),
        toOther_(Flag(data, 12)),
        markers_{data[13], data[14]} {
    BindIntInput(2, &definition_, Read<int32_t>(data, 4));
    BindUnsignedInput(3, &other_.introId, Read<uint32_t>(data, 8));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (Written(*this, 3)) other_.cached = {0, 0};
    UberObjectComposite* composite = joints::CompositeOfObject(Commanded(reason));
    if (composite == nullptr || definition_ < 0) return;
    const auto index = static_cast<uint32_t>(definition_);
    if (toOther_) {
      // A joint to another instance needs that instance.
      Instance* other = Resolve(*this, other_);
      if (other == nullptr) return;
      composite->joints.Add(*composite, index, other, markers_[0], markers_[1]);
    } else {
      composite->joints.Add(*composite, index);
    }
    Signal(*this, 0);
  }

 private:
  bool toOther_;
  uint8_t markers_[2];
  int32_t definition_ = 0;
  AGInstanceRef other_;
};

/// Undoes the joint of a definition.
class AGObjectDestroyJoint final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGObjectDestroyJoint(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 3, 1, Read<uint32_t>(data, 0)) {
    BindIntInput(2, &definition_, Read<int32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    UberObjectComposite* composite = joints::CompositeOfObject(Commanded(reason));
    if (composite == nullptr) return;
    if (definition_ >= 0) composite->joints.Destroy(*composite, static_cast<uint32_t>(definition_));
    Signal(*this, 0);
  }

 private:
  int32_t definition_ = 0;
};

/// The speed of the body a live joint moves (its section B, else A): linear or angular.
class AGObjectJointForce final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  enum Mode : uint32_t { kLinear = 0, kAngular = 1 };

  AGObjectJointForce(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 3, 2, Read<uint32_t>(data, 0)), mode_(Read<uint32_t>(data, 8)) {
    BindIntInput(2, &definition_, Read<int32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    UberObjectComposite* composite = joints::CompositeOfObject(Commanded(reason));
    const UberJointEntry* entry =
        composite != nullptr && definition_ >= 0 ? composite->joints.Find(static_cast<uint32_t>(definition_)) : nullptr;
    if (entry == nullptr || entry->parts.joint == nullptr || entry->definition == nullptr) return;
    const PhysicsBody* body = BodyOf(*composite, *entry->definition);
    if (body == nullptr) return;
    if (mode_ == kLinear || mode_ == kAngular) SendFloat(*this, 1, Length(mode_ == kLinear ? body->linearVelocity : body->angularVelocity));
    Signal(*this, 0);
  }

 private:
  static const PhysicsBody* BodyOf(const UberObjectComposite& composite, const UberJointDefinition& definition) {
    const int32_t section =
        definition.sectionB != UberJointDefinition::kNoSection ? definition.sectionB : definition.sectionA;
    return UberSectionBody(composite.GetSectionInstance(section));
  }
  static float Length(const Vector3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

  uint32_t mode_;
  int32_t definition_ = 0;
};

/// Gives a live rope of the composite a new length: its joint the whole of it, its drawn rope
/// a share of it. Other joints have no length to set, but the command still reports.
class AGObjectRopeLength final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 16;

  AGObjectRopeLength(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 4, 1, Read<uint32_t>(data, 4)) {
    BindIntInput(2, &definition_, Read<int32_t>(data, 8));
    BindFloatInput(3, &length_, Read<float>(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    UberObjectComposite* composite = joints::CompositeOfObject(Commanded(reason));
    const UberJointEntry* entry =
        composite != nullptr && definition_ >= 0 ? composite->joints.Find(static_cast<uint32_t>(definition_)) : nullptr;
    if (entry == nullptr || !(length_ > 0.0f)) return;
    if (entry->definition != nullptr && IsRopeKind(entry->definition->kind)) {
      UberJointPartsSlot().Get().SetRopeLength(entry->parts, length_, kRopeDrawnShare * length_);
    }
    Signal(*this, 0);
  }

 private:
  int32_t definition_ = 0;
  float length_ = 0.0f;
};

/// Switches a joint range on (447) or off (442) for the section the joint moves, or for the
/// section the node names.
class AGObjectJointRangeNode final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 16;
  static constexpr int32_t kEnableType = 447;

  AGObjectJointRangeNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, 5, 1, Read<uint32_t>(data, 0)), enable_(typeId == kEnableType) {
    BindIntInput(2, &key_, Read<int32_t>(data, 4));
    BindIntInput(3, &definition_, Read<int32_t>(data, 8));
    BindIntInput(4, &range_, Read<int32_t>(data, 12));
  }

  void Activate(uint32_t reason, uintptr_t) override {
    Instance* object = Commanded(reason);
    if (object == nullptr) return;
    UberObjectComposite* composite = UberObjectComposite::FromInstance(object);
    const UberObjectSection* section = composite == nullptr ? GetUberObjectSection(object) : nullptr;
    if (section != nullptr) composite = section->composite;
    if (composite == nullptr || definition_ < 0 || range_ < 0) return;
    const UberJointEntry* entry = composite->joints.Find(static_cast<uint32_t>(definition_));
    if (entry == nullptr || entry->definition == nullptr) return;
    const int32_t sectionIndex = section != nullptr ? composite->IndexOfSection(object) : MovedSection(*entry->definition);
    if (sectionIndex < 0) return;
    composite->joints.SetRange(*composite, static_cast<uint32_t>(definition_), static_cast<uint8_t>(key_),
                               static_cast<uint16_t>(sectionIndex), static_cast<uint16_t>(range_), enable_);
    Signal(*this, 0);
  }

 private:
  static int32_t MovedSection(const UberJointDefinition& definition) {
    return definition.sectionB != UberJointDefinition::kNoSection ? definition.sectionB : definition.sectionA;
  }

  bool enable_;
  int32_t key_ = 0;
  int32_t definition_ = 0;
  int32_t range_ = 0;
};

/// Hands a joint command to the object's script: one word (a joint) or two (a joint and a
/// motor or limit record). Link joints need the script object; motors and limits report
/// once the object resolved.
class AGObjectScriptJointNode final : public InstanceCommandNode {
 public:
  static constexpr uint32_t kDataBytes = 8;
  static constexpr uint32_t kPairDataBytes = 16;

  AGObjectScriptJointNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : InstanceCommandNode(graph, typeId, IsPair(typeId) ? 4 : 3, 1, Read<uint32_t>(data, IsPair(typeId) ? 4 : 0)),
        method_(MethodOf(typeId)),
        count_(IsPair(typeId) ? 2 : 1),
        needsScript_(method_ == joints::kEngageJoint || method_ == joints::kDisengageJoint) {
    const uint32_t first = IsPair(typeId) ? 8 : 4;
    BindIntInput(2, &words_[0], Read<int32_t>(data, first));
    BindIntInput(3, &words_[1], IsPair(typeId) ? Read<int32_t>(data, first + 4) : 0);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    const Instance* object = Commanded(reason);
    if (object == nullptr) return;
    if (!joints::CallJointMethod(*object, method_, words_, count_) && needsScript_) return;
    Signal(*this, 0);
  }

  static bool IsPair(int32_t typeId) { return typeId == kSetMotorType || typeId == kSetLimitsType; }

 private:
  static constexpr int32_t kSetMotorType = 466;
  static constexpr int32_t kSetLimitsType = 465;

  static joints::UberJointMethod MethodOf(int32_t typeId) {
    switch (typeId) {
      case 448: return joints::kEngageJoint;
      case 443: return joints::kDisengageJoint;
      case 446: return joints::kEnableMotors;
      case 441: return joints::kDisableMotors;
      case kSetMotorType: return joints::kSetMotor;
      default: return joints::kSetLimits;
    }
  }

  joints::UberJointMethod method_;
  uint32_t count_;
  bool needsScript_;
  int32_t words_[2] = {0, 0};
};

namespace {

int32_t AddScriptJoint(int32_t typeId) {
  const uint32_t bytes =
      AGObjectScriptJointNode::IsPair(typeId) ? AGObjectScriptJointNode::kPairDataBytes : AGObjectScriptJointNode::kDataBytes;
  return Register<AGObjectScriptJointNode>(typeId, bytes);
}

const int32_t kJointRegistered[] = {
    Add<AGObjectCreateJoint>(435),
    Add<AGObjectDestroyJoint>(437),
    Add<AGObjectJointForce>(460),
    Add<AGObjectRopeLength>(464),
    Add<AGObjectJointRangeNode>(447),
    Add<AGObjectJointRangeNode>(442),
    AddScriptJoint(448),
    AddScriptJoint(443),
    AddScriptJoint(446),
    AddScriptJoint(441),
    AddScriptJoint(466),
    AddScriptJoint(465),
};

}  // namespace

}  // namespace zyn::nodes
