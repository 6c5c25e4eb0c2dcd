/*
 * Blends two pose inputs over time, with links and progress kept in a block per instance.
 * StartBlend sets the timing and clears done, Advance moves elapsed on and ends the blend, and
 * Evaluate mixes both inputs by the weight that BlendWeight derives from elapsed, duration and
 * curve. Links are set separately through SetInputLink, and StartBlend leaves them alone.
 * Activation, start, time steps and requests go to both inputs, whether or not a blend is running.
 */
#include "engine/anim/graph/AnimInterpNode.h"

#include <cstring>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphData.h"
#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

namespace {
constexpr float kCurveScale = 255.0f;
constexpr float kFinishTolerance = 1.0f;  // graph units before the end that count as the end

void InitBlenderBlock(void* memory) {
  auto* block = static_cast<AnimInterpNode::Block*>(memory);
  memset(memory, 0, sizeof(AnimInterpNode::Block));
  // A fresh block counts as finished, so IsBlending is false until StartBlend is called.
  block->done = 1;
}

Vector4 RootDelta(const Vector4& now, const Vector4& from, float k, float weight) {
  return {(now.x - from.x) * k * weight, (now.y - from.y) * k * weight, (now.z - from.z) * k * weight,
          (now.w - from.w) * k * weight};
}
}  // namespace

float AnimBlendCurveWeight(float fraction, const uint8_t* curve) {
  if (curve == nullptr) return fraction;
  // Maps 0..1 onto sample positions 0..19. A fraction of 0.5 gives u = 9.5, so samples 9 and 10
  // are averaged: bytes 100 and 110 give 105 / 255, about 0.41.
  const float u = fraction * static_cast<float>(AnimInterpNode::kCurveSamples - 1);
  const auto i = static_cast<int32_t>(u);
  if (i < 0) return static_cast<float>(curve[0]) / kCurveScale;
  // A fraction of 1 gives i = 19; without this branch curve[i + 1] would read past the last
  // sample.
  if (i >= static_cast<int32_t>(AnimInterpNode::kCurveSamples - 1)) {
    return static_cast<float>(curve[AnimInterpNode::kCurveSamples - 1]) / kCurveScale;
  }
  const float a = curve[i];
  const float b = curve[i + 1];
  return (a + (b - a) * (u - static_cast<float>(i))) / kCurveScale;
}

AnimInterpNode::AnimInterpNode(AnimGraph* graph)
    : IAnimGraphNode(graph),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(Block), &InitBlenderBlock, nullptr, "Blender")) {}

AnimInterpNode::Block* AnimInterpNode::InstanceBlock(AnimInstanceContext* ctx) const {
  return AnimBlock<Block>(ctx, blockIndex_);
}

void AnimInterpNode::StartBlend(AnimInstanceContext* ctx, const AnimStateTransition* transition,
                                const AnimBlendParams& params) {
  Block* block = InstanceBlock(ctx);
  block->elapsed = 0.0f;
  // The transition and the curve are kept as pointers, so both must outlive the blend.
  block->transition = transition;
  // Frames become graph units: 30 frames at 100 units each are 3000.
  block->duration = params.duration * kAnimGraphUnitsPerFrame;
  block->curve = params.curve;
  block->rootMotionMode = static_cast<uint32_t>(params.extra);
  block->done = 0;
  // The parameters' startPose decides whether Deactivate also shuts down the transition's final
  // node.
  block->deactivateFinalNode = params.startPose;
}

bool AnimInterpNode::IsBlending(AnimInstanceContext* ctx) const { return InstanceBlock(ctx)->done == 0; }

float AnimInterpNode::BlendWeight(AnimInstanceContext* ctx) const {
  const Block* block = InstanceBlock(ctx);
  // A zero-length blend is already at its end.
  const float fraction = block->duration > 0.0f ? block->elapsed / block->duration : 1.0f;
  return AnimBlendCurveWeight(fraction, block->curve);
}

void AnimInterpNode::Finish(AnimInstanceContext* ctx, Block* block) {
  // Set before the notification, so a listener that calls IsBlending already gets false.
  block->done = 1;
  if (ctx->component != nullptr) ctx->component->Notify(kAnimNotifyBlendFinished, this, 0);
}

void AnimInterpNode::Activate(AnimInstanceContext* ctx) {
  Block* block = InstanceBlock(ctx);
  if (block->from.node != nullptr) block->from.node->Activate(ctx);
  if (block->to.node != nullptr) block->to.node->Activate(ctx);
}

void AnimInterpNode::Deactivate(AnimInstanceContext* ctx) {
  Block* block = InstanceBlock(ctx);
  block->elapsed = 0.0f;
  block->duration = 0.0f;
  // Sends the finished notification even when no blend was running.
  Finish(ctx, block);
  if (block->from.node != nullptr) block->from.node->Deactivate(ctx);
  if (block->to.node != nullptr) block->to.node->Deactivate(ctx);
  // Advance clears the transition when a blend runs out, so this applies to a blend cut short.
  if (block->deactivateFinalNode != 0 && block->transition != nullptr && block->transition->finalNode != nullptr) {
    block->transition->finalNode->Deactivate(ctx);
  }
  // Cleared last because the final node is reached through it.
  block->transition = nullptr;
}

void AnimInterpNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  Block* block = InstanceBlock(ctx);
  if (block->from.node != nullptr) block->from.node->Start(ctx, record, startTime);
  if (block->to.node != nullptr) block->to.node->Start(ctx, record, startTime);
}

float AnimInterpNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  Block* block = InstanceBlock(ctx);
  // The result is the smallest of the blend's own rest and both inputs' times. With duration 3000
  // and elapsed 1000 the rest is 2000; a from input with 1500 left makes it 1500.
  float smallest = block->duration - block->elapsed;
  // Works on a copy so that only the from input sees itself marked as outgoing; the to input gets
  // the caller's record.
  AnimQueryRecord outgoing = record;
  outgoing.outgoingSide = 1;
  const float from =
      block->from.node != nullptr ? block->from.node->GetTimeRemaining(ctx, outgoing) : kAnimTimeUnlimited;
  if (from < smallest) smallest = from;
  const float to = block->to.node != nullptr ? block->to.node->GetTimeRemaining(ctx, record) : kAnimTimeUnlimited;
  if (to < smallest) smallest = to;
  return smallest;
}

void AnimInterpNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                         float* length) {
  Block* block = InstanceBlock(ctx);
  // The incoming side alone stands for the whole blend; without it the outputs stay untouched.
  if (block->to.node != nullptr) block->to.node->GetPlaybackPosition(ctx, record, position, length);
}

void AnimInterpNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  Block* block = InstanceBlock(ctx);
  block->elapsed += record.step;
  // With duration 3000, an elapsed of 2999.5 already ends the blend, and the snap to 3000 makes
  // the fraction exactly 1. A zero-length blend ends on its first Advance.
  if (block->elapsed >= block->duration - kFinishTolerance) {
    block->elapsed = block->duration;
    Finish(ctx, block);
    block->transition = nullptr;
  }
  // Inputs still advance on the step that ends the blend, after the listener was notified, so a
  // link it changes in this block is used at once.
  if (block->from.node != nullptr) block->from.node->Advance(ctx, record);
  if (block->to.node != nullptr) block->to.node->Advance(ctx, record);
}

void AnimInterpNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  Block* block = InstanceBlock(ctx);
  if (block->from.node != nullptr) block->from.node->OnComponentFlagsChanged(ctx);
  if (block->to.node != nullptr) block->to.node->OnComponentFlagsChanged(ctx);
}

void AnimInterpNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  // Below the minimum weight the caller's pose is left as it is and neither input is evaluated.
  if (record.weight < kAnimMinWeight) return;
  Block* block = InstanceBlock(ctx);
  const float t = BlendWeight(ctx);
  const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;

  // Scratch poses live on the stack, so record.boneCount must not exceed kMaxAnimatedBones.
  alignas(16) uint8_t fromMemory[PoseSlot::ExternalSize(kMaxAnimatedBones)];
  alignas(16) uint8_t toMemory[PoseSlot::ExternalSize(kMaxAnimatedBones)];
  PoseSlot from;
  PoseSlot to;
  from.PlaceExternal(record.boneCount, fromMemory);
  to.PlaceExternal(record.boneCount, toMemory);
  from.Reset(1.0f);
  to.Reset(1.0f);

  // Both inputs are evaluated at full weight; record.weight is applied once, when the mix is added
  // to the caller's pose.
  if (block->from.node != nullptr)
    block->from.node->Evaluate(ctx, {record.ranges, 1.0f, &from, record.boneCount, record.flags});
  // Saved now because the blend below writes its result into from, while the root motion step
  // still needs the outgoing root.
  const Vector4 fromTranslation = from.Buffer()->rootTranslation;
  const Vector4 fromRotation = from.Buffer()->rootRotation;
  if (ctx->component != nullptr) {
    // A negative answer means no special bone, and the from pose keeps its own setting.
    const int32_t special = ctx->component->Notify(kAnimNotifySpecialBone, this, -1);
    if (special >= 0) from.SetSpecialBone(special);
  }
  if (block->to.node != nullptr)
    block->to.node->Evaluate(ctx, {record.ranges, 1.0f, &to, record.boneCount, record.flags});

  // Needs a live transition, so once Advance has ended the blend and cleared it, Interpolate is
  // used.
  const bool combine = block->transition != nullptr && block->transition->record != nullptr &&
                       (block->transition->record->flags & AnimTransitionData::kCombineBlend) != 0;
  if (combine) {
    from.Combine(to, skeleton, PoseSlot::kBlend, record.ranges, t);
  } else {
    from.Interpolate(to, skeleton, record.ranges, t);
  }
  record.pose->Combine(from, skeleton, PoseSlot::kAdd, record.ranges, record.weight);
  from.Release();
  to.Release();

  PoseBuffer* out = record.pose->Buffer();
  const float s = record.weight * t;
  // RootDelta multiplies by k * weight, which cancels the weight and leaves 1 / t: weight 0.5 and
  // t 0.25 give s = 0.125, k = 8 and a factor of 4. When s is 0, k = 1 avoids the division and the
  // factor is just the weight.
  const float k = s > 0.0f ? 1.0f / s : 1.0f;
  if (block->rootMotionMode == kRootMotionBoth) {
    out->rootTranslation = RootDelta(out->rootTranslation, fromTranslation, k, record.weight);
    out->rootRotation = RootDelta(out->rootRotation, fromRotation, k, record.weight);
  } else if (block->rootMotionMode == kRootMotionRotation) {
    out->rootRotation = RootDelta(out->rootRotation, fromRotation, k, record.weight);
  }
}

AnimNodeLink* AnimInterpNode::GetInputLink(AnimInstanceContext* ctx, uint32_t input) {
  Block* block = InstanceBlock(ctx);
  // Any index other than 0 means the to input; SetInputLink follows the same rule.
  return input == 0 ? &block->from : &block->to;
}

void AnimInterpNode::SetInputLink(AnimInstanceContext* ctx, uint32_t input, const AnimNodeLink* link) {
  Block* block = InstanceBlock(ctx);
  (input == 0 ? block->from : block->to) = *link;
}

uint8_t AnimInterpNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) {
  Block* block = InstanceBlock(ctx);
  const uint8_t from =
      block->from.node != nullptr ? block->from.node->HandleRequest(ctx, request, argument, payload) : 0;
  const uint8_t to = block->to.node != nullptr ? block->to.node->HandleRequest(ctx, request, argument, payload) : 0;
  // Both inputs are asked even if the first one answers, and the sum is cut to a byte.
  return static_cast<uint8_t>(from + to);
}

TypedValue* AnimInterpNode::EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext*) {
  *out = TypedValue::Float(0.0f);
  return out;
}

}  // namespace zyn
