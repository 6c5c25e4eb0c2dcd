// Instance nodes for how the senses rate an instance: its two sense values and its fixed value.
//
//   166 AGInstanceSensibleNode

#include "game/actiongraph/nodes/instance/InstanceNodeSupport.h"
#include "game/components/GameplayComponentArrays.h"
#include "game/components/SmallGameplayComponents.h"
#include "game/components/sensible/SensibleQueries.h"

namespace zyn::nodes {

/// Sets, reads and resets the sense values of an instance's sensible component.
class AGInstanceSensibleNode final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 20;
  /// The override slot, which the values use whatever the other instance's alliance.
  static constexpr int32_t kOverrideSlot = -1;

  AGInstanceSensibleNode(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 12, 4) {
    BindUnsignedInput(0, &ref_.introId, Read<uint32_t>(data, 0));
    BindUnsignedInput(1, &other_.introId, Read<uint32_t>(data, 4));
    BindFloatInput(2, &first_, Read<float>(data, 8));
    BindSignalInput(3);
    BindFloatInput(4, &second_, Read<float>(data, 12));
    BindSignalInput(5);
    BindFloatInput(6, &fixed_, Read<float>(data, 16));
    for (uint32_t input = 7; input < 12; ++input) BindSignalInput(input);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten) return;
    SensibleComponent* sensible = FindSensibleComponent(Resolve(*this, ref_));
    if (sensible == nullptr) return;
    if (Written(*this, 2)) {
      SetSenseRange(*sensible, kOverrideSlot, first_);
      SendFloat(*this, 0, first_);
    }
    if (Written(*this, 4)) {
      SetSenseSecondValue(*sensible, kOverrideSlot, second_);
      SendFloat(*this, 0, second_);
    }
    if (Written(*this, 3)) Report(1, SenseRange(*sensible, kOverrideSlot));
    if (Written(*this, 5)) Report(2, SenseSecondValue(*sensible, kOverrideSlot));
    if (Written(*this, 6)) {
      SetOptionalValue(*sensible, fixed_);
      SendFloat(*this, 0, fixed_);
    }
    if (Written(*this, 7)) {
      sensible->optionalValueValid = 0;
      SendFloat(*this, 0, 0.0f);
    }
    if (Written(*this, 11)) {
      sensible->overrideFlags &= static_cast<uint8_t>(~SensibleComponent::kSecondValueOverridden);
      Report(2, SenseSecondValue(*sensible, kOverrideSlot));
    }
    // Inputs 8 to 10 set, clear and test a bit of the other instance's game flags, which live
    // with the game shell above the graphs: they do nothing here.
  }

 private:
  void Report(uint32_t output, float value) {
    SendFloat(*this, output, value);
    SendFloat(*this, 0, value);
  }

  AGInstanceRef ref_;
  AGInstanceRef other_;
  float first_ = 0.0f;
  float second_ = 0.0f;
  float fixed_ = 0.0f;
};

namespace {

const int32_t kSensibleRegistered[] = {
    Add<AGInstanceSensibleNode>(166),
};

}  // namespace

}  // namespace zyn::nodes
