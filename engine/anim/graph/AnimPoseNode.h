#pragma once
// A node with a pose of its own per instance: it evaluates its input into that pose and
// adds the pose into the requested one; without an input it re-adds the pose it holds.
// The state graph keeps three (a start pose and two capture slots).

#include "engine/anim/graph/IAnimGraphNode.h"
#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

class AnimPoseNode : public IAnimGraphNode {
 public:
  /// The per-instance block: the pose and the input link.
  struct Block {
    PoseSlot pose;
    AnimNodeLink input;
  };

  explicit AnimPoseNode(AnimGraph* graph);

  void Activate(AnimInstanceContext* ctx) override;
  /// Deactivates the input and gives the held pose buffer back.
  void Deactivate(AnimInstanceContext* ctx) override;
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  /// With an input: marks the transforms changed, then forwards.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  uint32_t GetInputCount() const override { return 1; }
  uint32_t GetOutputCount() const override { return 1; }
  AnimNodeLink* GetInputLink(AnimInstanceContext* ctx, uint32_t input) override;
  void SetInputLink(AnimInstanceContext* ctx, uint32_t input, const AnimNodeLink* link) override;
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

  /// The instance's block, as the state graph and the hosted overlay read it.
  Block* InstanceBlock(AnimInstanceContext* ctx) const;
  uint32_t BlockIndex() const { return blockIndex_; }

 private:
  uint32_t blockIndex_;
};

}  // namespace zyn
