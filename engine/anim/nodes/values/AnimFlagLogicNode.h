#pragma once
// "FlagLogic": one truth value from the truth of its inputs (an unlinked input is false):
// 0 and, 1 or, 2 not-and, 3 not-or (two inputs), 4 not (one input), any other operation false.

#include "engine/anim/nodes/values/AnimValueNode.h"

namespace zyn {

struct FlagLogicData {
  enum Operation : int32_t { kAnd = 0, kOr = 1, kNotAnd = 2, kNotOr = 3, kNot = 4 };
  int32_t operation;
};
static_assert(sizeof(FlagLogicData) == 4);

class AnimFlagLogicNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "FlagLogic";
  AnimFlagLogicNode(AnimGraph* graph, const FlagLogicData* data);
  /// Output 0: the truth value (kind 7); other outputs false.
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

 private:
  const FlagLogicData* data_;
};

}  // namespace zyn
