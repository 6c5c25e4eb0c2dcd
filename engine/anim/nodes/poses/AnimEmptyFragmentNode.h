#pragma once
// "EmptyFragment": a clip slot that plays nothing. Its pose is the neutral one, written
// only into a slot that holds no pose yet, so it never disturbs what other nodes put there.
// It has no inputs, one output and no parameter record, and keeps nothing per instance.

#include "engine/anim/graph/AnimPipelineNode.h"

namespace zyn {

class AnimEmptyFragmentNode final : public AnimPipelineNode {
 public:
  /// The registered type name.
  static constexpr const char* kTypeName = "EmptyFragment";

  explicit AnimEmptyFragmentNode(AnimGraph* graph) : AnimPipelineNode(graph, 1, 0, 0) {}

  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  /// An empty slot becomes the neutral pose with the record's weight; a held pose is kept.
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
};

}  // namespace zyn
