/*
 * Pulls linked inputs through the AnimValueNode helpers at the moment a value is asked for and
 * writes the result into the caller's `out`. Three of the node types also read a parameter record
 * that they only point to, so the record must outlive the node. The registrars tie each type name
 * to its creation function, and the types with a record also to a load-time bounds check on it.
 */
#include "engine/anim/nodes/values/AnimScalarNodes.h"

#include <algorithm>
#include <new>

#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/RecordNodeFactory.h"
#include "engine/core/math/Angles.h"

namespace zyn {

namespace {

constexpr float kRadiansPerTurn = 6.2831855f;

void CreateScalarSwitchNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                            const uint32_t*) {
  auto* node = new (memory->Alloc(sizeof(AnimScalarSwitchNode))) AnimScalarSwitchNode(graph);
  AddNodeLinks(memory, links, node);
}

// With 0 inputs IsLinked fails for each index, so an unknown op evaluates no link and ends in the
// default case.
uint32_t CombineInputCount(uint32_t op) {
  if (op == ScalarCombineData::kBlend) return 3;
  return op <= ScalarCombineData::kHeading ? 2 : 0;
}

const AnimNodeRegistrar kScalarCombineType(AnimScalarCombineNode::kTypeName,
                                           &CreateRecordNode<AnimScalarCombineNode, ScalarCombineData>,
                                           &CheckValueNodeRecord<ScalarCombineData>);
const AnimNodeRegistrar kScalarCurveType(AnimScalarCurveNode::kTypeName,
                                         &CreateRecordNode<AnimScalarCurveNode, ScalarCurveData>,
                                         &CheckValueNodeRecord<ScalarCurveData>);
const AnimNodeRegistrar kScalarSwitchType(AnimScalarSwitchNode::kTypeName, &CreateScalarSwitchNode);
const AnimNodeRegistrar kScalarToVectorType(AnimScalarToVectorNode::kTypeName,
                                            &CreateRecordNode<AnimScalarToVectorNode, ScalarToVectorData>,
                                            &CheckValueNodeRecord<ScalarToVectorData>);

}  // namespace

AnimScalarCombineNode::AnimScalarCombineNode(AnimGraph* graph, const ScalarCombineData* data)
    : AnimValueNode(graph, 1, CombineInputCount(data->op)), data_(data) {}

TypedValue* AnimScalarCombineNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  if (pin != 0) return AnswerFloat(out, 0.0f);
  const float a = InputFloat(ctx, 0, data_->defaultA);
  const float b = InputFloat(ctx, 1, data_->defaultB);
  switch (data_->op) {
    case ScalarCombineData::kBlend: {
      // The record holds no default for this weight, so unlinked it is 0 and the answer is A. It
      // is not clamped: A 2, B 4 and a weight of 1.5 give 5.
      const float h = InputFloat(ctx, 2);
      return AnswerFloat(out, (1.0f - h) * a + h * b);
    }
    case ScalarCombineData::kAdd:
      return AnswerFloat(out, a + b);
    case ScalarCombineData::kSubtract:
      return AnswerFloat(out, a - b);
    case ScalarCombineData::kMultiply:
      return AnswerFloat(out, a * b);
    case ScalarCombineData::kDivide:
      // A zero divisor passes A through instead of producing infinity or NaN.
      return AnswerFloat(out, b != 0.0f ? a / b : a);
    case ScalarCombineData::kHeading:
      return AnswerFloat(out, HeadingOf(Vector3{a, b, 0.0f, 0.0f}) / kRadiansPerTurn);
    default:
      return AnswerFloat(out, 0.0f);
  }
}

TypedValue* AnimScalarCurveNode::EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext* ctx) {
  const ScalarCurveData& d = *data_;
  // Stops an empty range before the division below; the input is not evaluated then.
  if (d.xMin == d.xMax) return AnswerFloat(out, d.outputMin);
  constexpr auto kLastSample = static_cast<float>(ScalarCurveData::kSamples - 1);
  // Maps the input range onto sample positions 0 to 99: with xMin 0 and xMax 10, an input of 5
  // lands at 49.5, midway between samples 49 and 50.
  const float u = (InputFloat(ctx, 0) - d.xMin) * kLastSample / (d.xMax - d.xMin);
  const float sample = SampleEvenCurve(d.curve, ScalarCurveData::kSamples, u);
  const float value = d.outputMin + (d.outputMax - d.outputMin) * sample;
  // Applying the lower bound last makes outputMin the answer when the output range is reversed.
  return AnswerFloat(out, std::max(std::min(value, d.outputMax), d.outputMin));  // the upper bound first
}

TypedValue* AnimScalarSwitchNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  if (pin != 0) return AnswerFloat(out, 0.0f);
  // The condition is evaluated first, then only the input it chooses.
  const bool condition = InputValue(ctx, 2).ToBool();
  return AnswerFloat(out, InputValue(ctx, condition ? 0 : 1).ToFloat());
}

TypedValue* AnimScalarToVectorNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  if (pin != 0) return AnswerFloat(out, 0.0f);
  TypedValue::FromVector(out, InputFloat(ctx, 0, data_->defaults[0]), InputFloat(ctx, 1, data_->defaults[1]),
                         InputFloat(ctx, 2, data_->defaults[2]));
  out->words[3] = 0;
  return out;
}

}  // namespace zyn
