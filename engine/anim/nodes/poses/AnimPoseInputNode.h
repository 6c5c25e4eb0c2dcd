#pragma once
// The base of nodes that sit between a pose subtree (input 0) and its consumer: the
// operations a node does not take over go to the pose input only, except activation,
// deactivation and advancing, which reach every input (value inputs may keep state).

#include "engine/anim/nodes/values/AnimValueNode.h"

namespace zyn {

class AnimPoseInputNode : public AnimValueNode {
 public:
  AnimPoseInputNode(AnimGraph* graph, uint32_t inputCount) : AnimValueNode(graph, 1, inputCount) {}

  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  /// The pose input's answer; unlimited without one.
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  /// The pose input's answer; (0, 0) without one.
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;

 protected:
  static constexpr uint32_t kPoseInput = 0;
  /// The pose input's node, or null.
  IAnimGraphNode* PoseInput() const { return IsLinked(kPoseInput) ? Inputs()[kPoseInput].node : nullptr; }
  /// Input `index`'s node, or null.
  IAnimGraphNode* InputNode(uint32_t index) const { return IsLinked(index) ? Inputs()[index].node : nullptr; }
};

}  // namespace zyn
