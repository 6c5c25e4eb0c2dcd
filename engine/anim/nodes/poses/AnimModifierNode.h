#pragma once
// "Modifier": rescales its pose subtree's duration (modes 0 and 1: to input 1's value in
// frames x 30 or frames, or by it as a speed), or hands input 1's vector down to the subtree
// with each advance (mode 2). Any other mode leaves the node inert.

#include "engine/anim/nodes/poses/AnimPoseInputNode.h"
#include "engine/anim/nodes/poses/AnimPoseModifierData.h"

namespace zyn {

class AnimModifierNode final : public AnimPoseInputNode {
 public:
  static constexpr const char* kTypeName = "Modifier";
  /// Two inputs in modes 0-2, none in any other.
  AnimModifierNode(AnimGraph* graph, const ModifierData* data);

  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;

 private:
  /// The pose input's position and natural duration d, the reported duration e and the speed.
  struct Step {
    float position;
    float natural;
    float duration;
    float speed;
  };
  Step DurationStep(AnimInstanceContext* ctx) const;
  bool ScalesDuration() const;
  bool Inert() const { return data_->mode > ModifierData::kVectorPassThrough; }

  const ModifierData* data_;
};

}  // namespace zyn
