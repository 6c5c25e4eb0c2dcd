#pragma once
// The common base of the value nodes: a pipeline node whose inputs are value links read
// on demand, each with a fallback for an input left unlinked.
//
//   float weight = InputFloat(ctx, 1, data_->defaultB);   // linked: its value; else the default

#include "engine/anim/graph/AnimPipelineNode.h"

namespace zyn {

class AnimValueNode : public AnimPipelineNode {
 public:
  AnimValueNode(AnimGraph* graph, uint32_t outputCount, uint32_t inputCount)
      : AnimPipelineNode(graph, outputCount, inputCount, 0) {}

 protected:
  /// Whether input `index` has a link.
  bool IsLinked(uint32_t index) const { return index < GetInputCount() && Inputs()[index].node != nullptr; }
  /// The value of input `index`; float 0 when it is unlinked.
  TypedValue InputValue(AnimInstanceContext* ctx, uint32_t index) const;
  /// Input `index` as a float, or `fallback` when it is unlinked.
  float InputFloat(AnimInstanceContext* ctx, uint32_t index, float fallback = 0.0f) const;
  /// Input `index` as a vector (zero when unlinked).
  Vector4 InputVector(AnimInstanceContext* ctx, uint32_t index) const;
};

/// A curve of `count` samples spread evenly over [0, count - 1] read at u: linear between
/// samples, the first sample below 0 (and for NaN), the last at or past count - 1.
float SampleEvenCurve(const float* curve, uint32_t count, float u);

/// out = float `value`; answers out.
inline TypedValue* AnswerFloat(TypedValue* out, float value) {
  *out = TypedValue::Float(value);
  return out;
}

}  // namespace zyn
