#pragma once
// "HostedOverlay": runs the owner's hosted graph for its key over a base input (input 0),
// blending it in and out over the times the source object's component names (else the
// record's default), and lets the hosted graph's pose inputs read the base pose. Three inner
// nodes live inside it: the outgoing capture (the last pose of a graph blending out), the
// base capture the hosted pose inputs read, and the switch the hosted root runs through.
// Each instance connects its own hosted context's pose inputs to the base capture, so
// instances sharing the hosted graph never see each other's base.

#include "engine/anim/graph/AnimInputNode.h"
#include "engine/anim/graph/AnimPoseNode.h"

namespace zyn {

struct AnimBlendParams;

struct HostedOverlayData {
  int16_t key;
  uint16_t pad;
  float defaultBlendFrames;  // without a blend record
};
static_assert(sizeof(HostedOverlayData) == 8);

class AnimHostedOverlayNode final : public IAnimGraphNode {
 public:
  static constexpr const char* kTypeName = "HostedOverlay";
  /// Symbol id of the hosted root's named output giving the overlay's bone set.
  static constexpr uint16_t kOverlayMaskName = 4;
  struct Block {
    AnimNodeLink root;
    AnimGraph* graph;
    const AnimBlendParams* blendIn;
    const AnimBlendParams* blendOut;
    AnimInstanceContext* hosted;
    const BoneWeightRange* blendOutMask;
    float blendOutElapsed;
    float blendInElapsed;  // unlimited: not blending in
    float blendOutDuration;
  };

  AnimHostedOverlayNode(AnimGraph* graph, const HostedOverlayData* data);

  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  void Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  /// Exchanges the graph when the owner's answer changes, moves the blend timers, advances.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;
  uint32_t GetInputCount() const override { return 1; }
  uint32_t GetOutputCount() const override { return 1; }
  /// The base input link (shared).
  AnimNodeLink* GetInputLink(AnimInstanceContext*, uint32_t) override { return &base_; }
  void SetInputLink(AnimInstanceContext*, uint32_t, const AnimNodeLink* link) override { base_ = *link; }
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;
  TypedValue* EvaluateValue(TypedValue* out, uint32_t pin, AnimInstanceContext* ctx) override;

  Block* InstanceBlock(AnimInstanceContext* ctx) const;

 private:
  void Attach(AnimInstanceContext* ctx, AnimGraph* graph, bool activate);
  void Detach(AnimInstanceContext* ctx, bool deactivate);
  /// The hosted path when a root is attached, else the base input (null: neither).
  IAnimGraphNode* Current(AnimInstanceContext* ctx);
  /// Graph time of the blend in (or out): the record's duration, else the default, x 100.
  float BlendTime(const AnimBlendParams* params) const;
  bool BlendingIn(const Block* block) const;
  /// The hosted root's overlay bone set (the default list without one).
  const BoneWeightRange* OverlayMask(AnimInstanceContext* ctx, const Block* block) const;

  const HostedOverlayData* data_;
  AnimNodeLink base_ = {nullptr, 0};
  AnimPoseNode outgoing_;
  AnimPoseNode baseCapture_;
  AnimOpDataSwitchNode path_;
  uint32_t blockIndex_;
};

}  // namespace zyn
