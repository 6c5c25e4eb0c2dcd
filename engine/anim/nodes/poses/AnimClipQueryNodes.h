#pragma once
// Value nodes that report on the clip linked to their one input, in the graph's time unit
// x 0.01: "AnimInfo" (0 position, 1 duration, 2 time left) and "Duration" (0 always 0,
// 1 duration). They activate their input once and pass each update serial's advance on
// once; what they remember lives in the instance's block.

#include <cstdint>

#include "engine/anim/nodes/values/AnimSharedInputNode.h"

namespace zyn {

class AnimClipQueryNode : public AnimSharedInputNode {
 public:
  AnimClipQueryNode(AnimGraph* graph, uint32_t outputCount, const char* blockName)
      : AnimSharedInputNode(graph, outputCount, blockName) {}

 protected:
  /// The input's position and duration, asked afresh (never from a cache).
  void QueryInput(AnimInstanceContext* ctx, float* position, float* duration);
};

class AnimAnimInfoNode final : public AnimClipQueryNode {
 public:
  static constexpr const char* kTypeName = "AnimInfo";
  explicit AnimAnimInfoNode(AnimGraph* graph) : AnimClipQueryNode(graph, 3, kTypeName) {}
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;
};

class AnimDurationNode final : public AnimClipQueryNode {
 public:
  static constexpr const char* kTypeName = "Duration";
  explicit AnimDurationNode(AnimGraph* graph) : AnimClipQueryNode(graph, 2, kTypeName) {}
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;
};

}  // namespace zyn
