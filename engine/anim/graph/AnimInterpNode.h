#pragma once
// The blender: blends input 0 (from) toward input 1 (to) over a duration, along a 20-sample
// curve or linearly. Embedded in every state graph; both inputs live per instance.
//
//   blender.StartBlend(ctx, transition, params);   // duration in frames x 100 graph units
//   while (blender.IsBlending(ctx)) { ... Advance ... Evaluate ... }

#include "engine/anim/graph/states/AnimStateTransition.h"
#include "engine/anim/graph/IAnimGraphNode.h"

namespace zyn {

class AnimInterpNode : public IAnimGraphNode {
 public:
  /// Root-motion modes: translation and rotation, or rotation only; others leave it.
  enum RootMotionMode : uint32_t { kRootMotionBoth = 0, kRootMotionRotation = 2 };
  /// Curve samples.
  static constexpr uint32_t kCurveSamples = 20;

  /// The per-instance block.
  struct Block {
    AnimNodeLink from;
    AnimNodeLink to;
    float elapsed;
    float duration;
    const uint8_t* curve;
    uint32_t rootMotionMode;
    const AnimStateTransition* transition;
    uint8_t done;
    uint8_t deactivateFinalNode;
  };

  explicit AnimInterpNode(AnimGraph* graph);

  /// Starts a blend of the parameters' duration (x 100) for a transition.
  void StartBlend(AnimInstanceContext* ctx, const AnimStateTransition* transition, const AnimBlendParams& params);
  /// True while a blend runs.
  bool IsBlending(AnimInstanceContext* ctx) const;
  /// The blend weight of the instance's blend now (curve applied).
  float BlendWeight(AnimInstanceContext* ctx) const;

  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  uint32_t GetInputCount() const override { return 2; }
  uint32_t GetOutputCount() const override { return 1; }
  AnimNodeLink* GetInputLink(AnimInstanceContext* ctx, uint32_t input) override;
  void SetInputLink(AnimInstanceContext* ctx, uint32_t input, const AnimNodeLink* link) override;
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

  uint32_t BlockIndex() const { return blockIndex_; }

 private:
  Block* InstanceBlock(AnimInstanceContext* ctx) const;
  void Finish(AnimInstanceContext* ctx, Block* block);

  uint32_t blockIndex_;
};

/// The blend weight at elapsed / duration through a 20-sample curve (null: linear).
float AnimBlendCurveWeight(float fraction, const uint8_t* curve);

}  // namespace zyn
