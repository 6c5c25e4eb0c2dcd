#pragma once
// Vector value nodes:
//   "VectorHeading"   the heading (degrees, [-180, 180]) of a vector from an offset
//   "VectorMagnitude" the length of a vector
//   "VectorSubtract"  input 0 - input 1
//   "VectorToScalar"  x, y or z on outputs 0, 1, 2; its input is activated and advanced once
//   "Wind"            the wind at the instance, in world space or the instance's frame

#include "engine/anim/nodes/values/AnimSharedInputNode.h"
#include "engine/anim/nodes/values/AnimValueNodeData.h"

namespace zyn {

class AnimVectorHeadingNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "VectorHeading";
  AnimVectorHeadingNode(AnimGraph* graph, const VectorHeadingData* data) : AnimValueNode(graph, 1, 1), data_(data) {}
  /// Any pin: offset - atan2(y, x) wrapped into (-180, 180] degrees (angle 0 for a zero vector).
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  const VectorHeadingData* data_;
};

class AnimVectorMagnitudeNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "VectorMagnitude";
  explicit AnimVectorMagnitudeNode(AnimGraph* graph) : AnimValueNode(graph, 1, 1) {}
  /// Any pin: |(x, y, z)|.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;
};

class AnimVectorSubtractNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "VectorSubtract";
  explicit AnimVectorSubtractNode(AnimGraph* graph) : AnimValueNode(graph, 1, 2) {}
  /// Pin 0: input 0 - input 1 as a vector; other pins float 0.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;
};

class AnimVectorToScalarNode final : public AnimSharedInputNode {
 public:
  static constexpr const char* kTypeName = "VectorToScalar";
  explicit AnimVectorToScalarNode(AnimGraph* graph) : AnimSharedInputNode(graph, 3, kTypeName) {}
  /// Pins 0-2: the input's x, y, z; other pins 0.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;
};

class AnimWindNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "Wind";
  AnimWindNode(AnimGraph* graph, const WindNodeData* data) : AnimValueNode(graph, 1, 0), data_(data) {}
  /// Any pin: the wind at the context's instance as a vector.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  const WindNodeData* data_;
};

}  // namespace zyn
