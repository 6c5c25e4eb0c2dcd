#pragma once
// Value nodes that report on the clip linked to their one input, in the graph's time unit
// x 0.01: "AnimInfo" (0 position, 1 duration, 2 time left) and "Duration" (0 always 0,
// 1 duration). They activate their input once and pass each update serial's advance on
// once; what they remember lives in the instance's block.

#include <cstdint>

#include "engine/anim/graph/AnimPipelineNode.h"

namespace zyn {

class AnimClipQueryNode : public AnimPipelineNode {
 public:
  AnimClipQueryNode(AnimGraph* graph, uint32_t outputCount, const char* blockName);

  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  /// Passed on only for an update serial other than the last one passed on.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;

 protected:
  /// The input's position and duration, asked afresh (never from a cache).
  void QueryInput(AnimInstanceContext* ctx, float* position, float* duration);

 private:
  uint32_t blockIndex_;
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
