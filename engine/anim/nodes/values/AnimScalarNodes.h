#pragma once
// Stateless scalar value nodes, each answering on output 0 (other pins: float 0):
//   "ScalarCombine"  A op B (op 0 blends A to B by a third input)
//   "ScalarCurve"    a 100-sample curve over an input range, scaled into an output range
//   "ScalarSwitch"   input 0 or input 1 by the truth of input 2
//   "ScalarToVector" three floats as a vector

#include "engine/anim/nodes/values/AnimValueNode.h"
#include "engine/anim/nodes/values/AnimValueNodeData.h"

namespace zyn {

class AnimScalarCombineNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "ScalarCombine";
  /// Three inputs for op 0, two for ops 1-5, none for any other op.
  explicit AnimScalarCombineNode(AnimGraph* graph, const ScalarCombineData* data);
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  const ScalarCombineData* data_;
};

class AnimScalarCurveNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "ScalarCurve";
  AnimScalarCurveNode(AnimGraph* graph, const ScalarCurveData* data) : AnimValueNode(graph, 1, 1), data_(data) {}
  /// Any pin: the curve at input 0, clamped to the output range.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  const ScalarCurveData* data_;
};

class AnimScalarSwitchNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "ScalarSwitch";
  explicit AnimScalarSwitchNode(AnimGraph* graph) : AnimValueNode(graph, 1, 3) {}
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;
};

class AnimScalarToVectorNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "ScalarToVector";
  AnimScalarToVectorNode(AnimGraph* graph, const ScalarToVectorData* data)
      : AnimValueNode(graph, 1, 3), data_(data) {}
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  const ScalarToVectorData* data_;
};

}  // namespace zyn
