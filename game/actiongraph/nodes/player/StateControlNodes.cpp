// Instance nodes that test a condition of a character's state control and read one of its
// properties.
//
//   169 Instance_StateControlCondition   170 Instance_StateControlProperty

#include <cstring>

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/player/services/objects/MeleeNpcs.h"
#include "game/player/services/input/StateControlOwner.h"
#include "game/player/statecontrol/StateControl.h"
#include "game/player/statecontrol/StateControlEntry.h"
#include "game/player/statecontrol/StateControlRecords.h"

namespace zyn::nodes {

namespace {

/// Controllers a node may name; any other number means controller 0.
constexpr int32_t kFirstNamedController = 1;
constexpr int32_t kLastNamedController = 3;

static_assert(sizeof(StateControlCondition) == 20);

}  // namespace

/// What both nodes share: the controller number of the data, the character input and the
/// controller they act on.
class StateControlNode : public ActionGraphNode {
 protected:
  StateControlNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 2, 3) {
    const int32_t named = Read<int32_t>(data, 0);
    controller_ = named >= kFirstNamedController && named <= kLastNamedController ? static_cast<uint32_t>(named) : 0;
    BindSignalInput(0);
    BindUnsignedInput(1, &ref_.introId, Read<uint32_t>(data, 4));
  }

  void Activate(uint32_t reason, uintptr_t) final {
    if (reason != kActivateInputWritten || !Written(*this, 0)) return;
    Instance* instance = Resolve(*this, ref_);
    if (instance == nullptr) return;
    // The owner answers a player character's controllers and null for anything else; an NPC
    // answers with its own.
    StateControl* control = GetStateControlOwner().Controller(*instance, controller_);
    if (control == nullptr && (instance->flags & Instance::kPlayerFlag) == 0)
      control = GetMeleeNpcs().StateControlOf(*instance, controller_);
    if (control != nullptr) Apply(*control);
  }
  virtual void Apply(StateControl& control) = 0;

 private:
  uint32_t controller_ = 0;
  AGInstanceRef ref_;
};

/// Evaluates the condition record of its data on a character's state control.
class Instance_StateControlCondition final : public StateControlNode {
 public:
  static constexpr uint32_t kDataBytes = 8 + sizeof(StateControlCondition);

  Instance_StateControlCondition(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : StateControlNode(graph, typeId, data) {
    std::memcpy(&condition_, data + 8, sizeof condition_);
  }

 private:
  void Apply(StateControl& control) override {
    // The state control refuses an entry beyond its table (false).
    const bool result = control.EvaluateCondition(&condition_, 0);
    Signal(*this, result ? 1 : 2);
    SendBool(*this, 0, result);
  }

  StateControlCondition condition_ = {};
};

/// Reads one property entry of a character's state control, sent by its type.
class Instance_StateControlProperty final : public StateControlNode {
 public:
  static constexpr uint32_t kDataBytes = 12;
  /// A type whose value is not sent.
  static constexpr uint16_t kUnsentType = 89;

  Instance_StateControlProperty(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : StateControlNode(graph, typeId, data), entry_(Read<uint32_t>(data, 8)) {}

 private:
  void Apply(StateControl& control) override {
    const StateControlValue* value =
        entry_ < static_cast<uint32_t>(kStateControlEntryCount) ? control.Entry(static_cast<int16_t>(entry_)).value
                                                                 : nullptr;
    if (value == nullptr) Signal(*this, 2);
    else Send(*value);
    Signal(*this, 0);
  }

  void Send(const StateControlValue& value) {
    switch (value.type) {
      case StateControlValue::kBool:
        SendBool(*this, 1, (value.payload & 0xFF) != 0);
        return;
      case StateControlValue::kFloat:
      case StateControlValue::kFloatAlt: {
        float number = 0.0f;
        std::memcpy(&number, &value.payload, sizeof number);
        SendFloat(*this, 1, number);
        return;
      }
      case StateControlValue::kInt:
      case StateControlValue::kIntAlt:
        SendInt(*this, 1, static_cast<int32_t>(value.payload));
        return;
      case kUnsentType:
        return;
      default:
        SendUnsigned(*this, 1, value.payload);
    }
  }

  uint32_t entry_;
};

namespace {

const int32_t kStateControlRegistered[] = {
    Add<Instance_StateControlCondition>(169),
    Add<Instance_StateControlProperty>(170),
};

}  // namespace

}  // namespace zyn::nodes
