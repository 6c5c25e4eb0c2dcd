/*
 * Computes vector results from inputs read at evaluation time, and the wind from a replaceable
 * service slot. A vector result goes out through AnswerVector and a scalar one through
 * AnswerFloat, both filling the caller's `out`. Nodes that need a record are created from it and
 * checked at load, while the others are built from the graph alone.
 */
#include "engine/anim/nodes/values/AnimVectorNodes.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/RecordNodeFactory.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/nodes/bones/WindService.h"
#include "engine/core/math/Angles.h"
#include "engine/core/math/Quaternion.h"
#include "engine/instance/Instance.h"

namespace zyn {

namespace {

constexpr float kDegreesPerRadian = 57.29577791868205f;
constexpr float kHalfTurnDegrees = 180.0f;
constexpr float kSmallestHeadingLength = 0.00001f;

// Serves node types whose constructor takes just the graph; a node with a record needs
// CreateRecordNode instead.
template <class Node>
void CreateInputOnlyVectorNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                               const uint32_t*) {
  auto* node = new (memory->Alloc(sizeof(Node))) Node(graph);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kVectorHeadingType(AnimVectorHeadingNode::kTypeName,
                                           &CreateRecordNode<AnimVectorHeadingNode, VectorHeadingData>,
                                           &CheckValueNodeRecord<VectorHeadingData>);
const AnimNodeRegistrar kVectorMagnitudeType(AnimVectorMagnitudeNode::kTypeName,
                                             &CreateInputOnlyVectorNode<AnimVectorMagnitudeNode>);
const AnimNodeRegistrar kVectorSubtractType(AnimVectorSubtractNode::kTypeName,
                                            &CreateInputOnlyVectorNode<AnimVectorSubtractNode>);
const AnimNodeRegistrar kVectorToScalarType(AnimVectorToScalarNode::kTypeName,
                                            &CreateInputOnlyVectorNode<AnimVectorToScalarNode>);
const AnimNodeRegistrar kWindType(AnimWindNode::kTypeName, &CreateRecordNode<AnimWindNode, WindNodeData>,
                                  &CheckValueNodeRecord<WindNodeData>);

TypedValue* AnswerVector(TypedValue* out, float x, float y, float z) {
  TypedValue::FromVector(out, x, y, z);
  // Only three components are passed in, so the fourth word is set here.
  out->words[3] = 0;
  return out;
}

}  // namespace

ServiceSlot<WindService>& WindServiceSlot() {
  // Declared before the slot that refers to it: function statics are destroyed in reverse order,
  // so the fallback service outlives the slot.
  static LeastWindService least;
  static ServiceSlot<WindService> slot(least);
  return slot;
}

// Measures from the vector to the offset, so the vector's angle is subtracted. For (0, -1, 0) the
// angle is -90 degrees; with an offset of 170 the difference of 260 wraps to -100.
TypedValue* AnimVectorHeadingNode::EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext* ctx) {
  const Vector4 v = InputVector(ctx, 0);
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The length includes z, but the angle uses x and y only. A vector too short to have a
  // meaningful direction counts as angle 0.
  const float angle = length > kSmallestHeadingLength ? std::atan2(v.y, v.x) : 0.0f;
  // The offset is authored in degrees, as the answer is: both sides in radians before wrapping.
  const float turn = WrapAnglePi(data_->offsetDegrees / kDegreesPerRadian - angle) * kDegreesPerRadian;
  // Keeps rounding in the conversion back to degrees from carrying a half turn outside the range.
  return AnswerFloat(out, std::clamp(turn, -kHalfTurnDegrees, kHalfTurnDegrees));
}

TypedValue* AnimVectorMagnitudeNode::EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext* ctx) {
  const Vector4 v = InputVector(ctx, 0);
  return AnswerFloat(out, std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z));
}

TypedValue* AnimVectorSubtractNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  if (pin != 0) return AnswerFloat(out, 0.0f);
  // An unlinked input reads as the zero vector, so with only input 1 linked the answer is its
  // negation.
  const Vector4 a = InputVector(ctx, 0);
  const Vector4 b = InputVector(ctx, 1);
  return AnswerVector(out, a.x - b.x, a.y - b.y, a.z - b.z);
}

TypedValue* AnimVectorToScalarNode::EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) {
  // Guards the array index below. Each pin evaluates the input again; the shared base class merges
  // activation and advance, not evaluation.
  if (pin > 2) return AnswerFloat(out, 0.0f);
  const Vector4 v = InputVector(ctx, 0);
  const float components[3] = {v.x, v.y, v.z};
  return AnswerFloat(out, components[pin]);
}

TypedValue* AnimWindNode::EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext* ctx) {
  Vector3 wind = WindServiceSlot().Get().WindAtInstance(ctx->owner);
  // Without an owner there is no frame to turn into, so the wind stays as the service gave it even
  // when localSpace is set.
  if (data_->localSpace != 0 && ctx->owner != nullptr) {
    Quaternion toLocal;
    // The conjugate of a unit quaternion is its inverse, which takes the world-space wind into the
    // owner's frame.
    QuaternionConjugate(&toLocal, ctx->owner->GetRotationQuaternion());
    wind = QuaternionRotate(toLocal, wind);
  }
  return AnswerVector(out, wind.x, wind.y, wind.z);
}

}  // namespace zyn
