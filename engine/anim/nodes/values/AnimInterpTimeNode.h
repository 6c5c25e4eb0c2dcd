#pragma once
// "InterpTime": the blend duration (frames) of the innermost transition being blended in
// this instance, read from the component's transition-time stack. Between blends it keeps
// answering the last duration it saw (0 before any).

#include "engine/anim/graph/AnimPipelineNode.h"

namespace zyn {

class AnimInterpTimeNode final : public AnimPipelineNode {
 public:
  /// The registered type name.
  static constexpr const char* kTypeName = "InterpTime";

  explicit AnimInterpTimeNode(AnimGraph* graph);

  /// Output 0: the blend duration as a float; other outputs float 0.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  uint32_t blockIndex_;
};

}  // namespace zyn
