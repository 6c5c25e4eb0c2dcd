// The global tuning node: overrides the global tuning value, or lets its default rule again.
//
//   517 AGGlobalDTPOverride

#include "game/actiongraph/GlobalTuning.h"
#include "game/actiongraph/nodes/NodeSupport.h"

namespace zyn::nodes {

/// Input 1 overrides the value with input 0, input 2 ends the override; output 1 sends the
/// value now in force, then output 0. Only a kind word of 0 acts.
class AGGlobalDTPOverride final : public ActionGraphNode {
 public:
  static constexpr uint32_t kDataBytes = 8;

  AGGlobalDTPOverride(ActionGraphInstance& graph, int32_t typeId, const uint8_t* data)
      : ActionGraphNode(graph, typeId, 3, 2), kind_(Read<uint32_t>(data, 0)) {
    BindFloatInput(0, &value_, Read<float>(data, 4));
    BindSignalInput(1);
    BindSignalInput(2);
  }

  void Activate(uint32_t reason, uintptr_t) override {
    if (reason != kActivateInputWritten || kind_ != kActingKind) return;
    GlobalTuningData& tuning = GetGlobalTuning().Record();
    if (Written(*this, 1)) {
      tuning.overrideValue = value_;
      tuning.overrideActive = 1;
      SendFloat(*this, 1, tuning.overrideValue);
    } else if (Written(*this, 2)) {
      tuning.overrideActive = 0;
      SendFloat(*this, 1, tuning.defaultValue);
    } else {
      return;
    }
    Signal(*this, 0);
  }

 private:
  static constexpr uint32_t kActingKind = 0;

  uint32_t kind_;
  float value_ = 0.0f;
};

namespace {

const int32_t kGlobalTuningRegistered = Add<AGGlobalDTPOverride>(517);

}  // namespace

}  // namespace zyn::nodes
