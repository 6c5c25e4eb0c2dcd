#pragma once
// "ScalarGenerator": plays a 20-sample curve over a period of graph time and answers it
// scaled between a lower and an upper output. At the end of the period it holds, wraps
// round or turns back (ping-pong). Its phase and direction live in the instance's block.
//
//   inputs: 0 lower, 1 upper, 2 period (frames); output 0: the value (float)

#include "engine/anim/nodes/values/AnimValueNode.h"
#include "engine/anim/nodes/values/AnimValueNodeData.h"

namespace zyn {

class AnimScalarGeneratorNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "ScalarGenerator";

  /// Per-instance state.
  struct State {
    float phase;
    float period;
    int32_t direction;  // +1 or -1
    float lower;
    float upper;
    uint8_t inputsPending;
  };

  AnimScalarGeneratorNode(AnimGraph* graph, const ScalarGeneratorData* data);

  /// Activates the inputs; phase 0 going up, outputs from the record, inputs pending.
  void Activate(AnimInstanceContext* ctx) override;
  /// Deactivates the inputs and releases the state.
  void Deactivate(AnimInstanceContext* ctx) override;
  /// The phase becomes `startTime`.
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  /// Advances the inputs, reads them as the record says, moves the phase by the step.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  /// Output 0: the curve at the phase between lower and upper; other outputs float 0.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  const ScalarGeneratorData* data_;
  uint32_t blockIndex_;
};

}  // namespace zyn
