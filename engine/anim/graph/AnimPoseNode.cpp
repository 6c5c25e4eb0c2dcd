/*
 * Evaluates the input at full weight into a buffer kept for each instance, then adds that buffer
 * to the requested pose at the requested weight. The constructor reserves a block per instance,
 * and operations that need the pose or the input link fetch it through InstanceBlock. Evaluate
 * acquires the buffer; Deactivate or the block's release callback gives it back.
 */
#include "engine/anim/graph/AnimPoseNode.h"

#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"

namespace zyn {

namespace {
// The link starts with a null node, which the null tests below rely on until SetInputLink fills
// it.
void InitPoseBlock(void* memory) { new (memory) AnimPoseNode::Block{{}, {nullptr, 0}}; }
// Contexts released whole still give the held buffer back to the pose heap.
void ReleasePoseBlock(void* memory) {
  auto* block = static_cast<AnimPoseNode::Block*>(memory);
  block->pose.ReleaseIfAny();
  block->~Block();
}
}  // namespace

AnimPoseNode::AnimPoseNode(AnimGraph* graph)
    : IAnimGraphNode(graph),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(Block), &InitPoseBlock, &ReleasePoseBlock, "PoseNode")) {}

AnimPoseNode::Block* AnimPoseNode::InstanceBlock(AnimInstanceContext* ctx) const {
  return AnimBlock<Block>(ctx, blockIndex_);
}

void AnimPoseNode::Activate(AnimInstanceContext* ctx) {
  Block* block = InstanceBlock(ctx);
  if (block->input.node != nullptr) block->input.node->Activate(ctx);
}

void AnimPoseNode::Deactivate(AnimInstanceContext* ctx) {
  Block* block = InstanceBlock(ctx);
  if (block->input.node != nullptr) block->input.node->Deactivate(ctx);
  if (block->pose.Transforms() != nullptr) block->pose.Release();
}

void AnimPoseNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  Block* block = InstanceBlock(ctx);
  if (block->input.node != nullptr) block->input.node->Start(ctx, record, startTime);
}

float AnimPoseNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  Block* block = InstanceBlock(ctx);
  return block->input.node != nullptr ? block->input.node->GetTimeRemaining(ctx, record) : kAnimTimeUnlimited;
}

void AnimPoseNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                       float* length) {
  Block* block = InstanceBlock(ctx);
  if (block->input.node != nullptr) {
    block->input.node->GetPlaybackPosition(ctx, record, position, length);
    return;
  }
  *position = kAnimTimeUnlimited;
  *length = kAnimTimeUnlimited;
}

void AnimPoseNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  Block* block = InstanceBlock(ctx);
  if (block->input.node == nullptr) return;
  // Reached only with an input: a held pose without one does not change as time passes, so nothing
  // is marked.
  if (ctx->component != nullptr) ctx->component->MarkTransformsChanged();
  block->input.node->Advance(ctx, record);
}

void AnimPoseNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  Block* block = InstanceBlock(ctx);
  if (block->input.node != nullptr) block->input.node->OnComponentFlagsChanged(ctx);
}

void AnimPoseNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  // Leaves before the input is evaluated, so the held pose keeps what the last evaluation above
  // this weight wrote.
  if (record.weight < kAnimMinWeight) return;
  Block* block = InstanceBlock(ctx);
  PoseSlot& pose = block->pose;
  if (block->input.node != nullptr) {
    // A buffer fits one bone count: held for 60 bones and asked for 80, it is released here and
    // acquired anew below. With equal counts it is reused.
    if (pose.Buffer() != nullptr && pose.BoneCount() != record.boneCount) pose.Release();
    if (pose.Buffer() == nullptr) pose.Acquire(record.boneCount);
    // The input adds into the slot, so without this reset the previous evaluation would pile up in
    // it.
    pose.Reset(1.0f);
    // Full weight here, because Combine applies the caller's weight. With 0.25 passed at both
    // places the input would count only 0.0625.
    const AnimEvaluateRecord own = {record.ranges, 1.0f, &pose, record.boneCount, record.flags};
    block->input.node->Evaluate(ctx, own);
  }
  // A null record pose still lets the input fill the held pose; only the adding is left out. With
  // neither an input nor a buffer there is nothing to add.
  if (record.pose != nullptr && pose.Buffer() != nullptr) {
    const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
    record.pose->Combine(pose, skeleton, PoseSlot::kAdd, record.ranges, record.weight);
  }
}

AnimNodeLink* AnimPoseNode::GetInputLink(AnimInstanceContext* ctx, uint32_t) { return &InstanceBlock(ctx)->input; }

// Only copies the link: the old node is not deactivated and the new one is not activated, so that
// is up to the caller.
void AnimPoseNode::SetInputLink(AnimInstanceContext* ctx, uint32_t, const AnimNodeLink* link) {
  InstanceBlock(ctx)->input = *link;
}

uint8_t AnimPoseNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) {
  Block* block = InstanceBlock(ctx);
  return block->input.node != nullptr ? block->input.node->HandleRequest(ctx, request, argument, payload) : 0;
}

TypedValue* AnimPoseNode::EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext*) {
  *out = TypedValue::Float(0.0f);
  return out;
}

}  // namespace zyn
