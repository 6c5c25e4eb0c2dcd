/*
 * Reads node inputs on demand, with a fallback where no link exists, and samples evenly spaced
 * curves.
 */
#include "engine/anim/nodes/values/AnimValueNode.h"

namespace zyn {

float SampleEvenCurve(const float* curve, uint32_t count, float u) {
  const auto last = static_cast<float>(count - 1);
  // Returning here keeps i + 1 below inside the array, given a count of at least 2. At u = 2.25
  // the result is sample 2 plus a quarter of the step to sample 3.
  if (u >= last) return curve[count - 1];
  if (!(u > -1.0f)) return curve[0];  // truncates below 0 (NaN too)
  const auto i = static_cast<int32_t>(u);  // -1 < u < last: in range; u in (-1, 0) reads from sample 0
  return curve[i] + (u - static_cast<float>(i)) * (curve[i + 1] - curve[i]);
}

TypedValue AnimValueNode::InputValue(AnimInstanceContext* ctx, uint32_t index) const {
  TypedValue value = TypedValue::Float(0.0f);
  if (IsLinked(index)) EvaluateLinkValue(&value, Inputs()[index], ctx);
  return value;
}

float AnimValueNode::InputFloat(AnimInstanceContext* ctx, uint32_t index, float fallback) const {
  // The fallback replaces a missing link only; a linked input that yields 0 stays 0.
  return IsLinked(index) ? InputValue(ctx, index).ToFloat() : fallback;
}

Vector4 AnimValueNode::InputVector(AnimInstanceContext* ctx, uint32_t index) const {
  return IsLinked(index) ? InputValue(ctx, index).ToVector() : Vector4{0.0f, 0.0f, 0.0f, 0.0f};
}

}  // namespace zyn
