#pragma once
// "AnimTarget": warps the root motion of its input pose so that the instance arrives at a
// target position and rotation when a given time has passed. It captures where the instance
// stands on its first advance (after activation or a reset) and counts itself among the
// component's running alignments until it is done or deactivated.
//
//   inputs: 0 pose, 1 target position, 2 target rotation, 3 position offset, 4 rotation
//   offset, 5 duration (frames), 6 disable, 7 reset, 8 keep translating, 9 keep rotating

#include "engine/anim/nodes/bones/AnimBoneNodeData.h"
#include "engine/anim/nodes/values/AnimValueNode.h"
#include "engine/core/math/Quaternion.h"

namespace zyn {

class AnimTargetNode final : public AnimValueNode {
 public:
  static constexpr const char* kTypeName = "AnimTarget";

  /// Per-instance state.
  struct State {
    Vector4 startPosition;
    Quaternion startRotation;
    Vector4 position;      // where the animation alone has taken the instance since the capture
    Quaternion rotation;
    float elapsed;         // graph time since the capture
    uint8_t captured;
    uint8_t counted;
    uint8_t done;
  };

  AnimTargetNode(AnimGraph* graph, const AnimTargetData* data);

  void Activate(AnimInstanceContext* ctx) override;
  /// Ends a running alignment, deactivates the inputs, releases the state.
  void Deactivate(AnimInstanceContext* ctx) override;
  /// Inputs at weight 1; reset, capture, elapsed time.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  /// The input's pose with its root motion warped toward the target.
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;

 private:
  void EndAlignment(AnimInstanceContext* ctx, State* state) const;
  bool InputTrue(AnimInstanceContext* ctx, uint32_t input) const { return InputValue(ctx, input).ToBool(); }
  /// Moves the pose's root motion; `t` the fraction of the duration elapsed.
  void Align(AnimInstanceContext* ctx, State* state, PoseBuffer* pose, float t, bool translate, bool rotate) const;

  const AnimTargetData* data_;
  uint32_t blockIndex_;
};

}  // namespace zyn
