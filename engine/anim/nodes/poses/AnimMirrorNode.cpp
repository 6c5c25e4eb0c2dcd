/*
 * Reflects a pose left to right, and wraps a pose subtree so that it is evaluated in that
 * reflected space while a condition holds. Advance reads the condition into a per-instance block
 * and Evaluate goes by the stored value, so one answer serves until the next advance. Activate
 * fills the block first and Deactivate releases it. Evaluate relies on MirrorPose undoing itself
 * when run twice, which holds for swap runs that do not overlap and exempt bones that stay out of
 * them.
 */
#include "engine/anim/nodes/poses/AnimMirrorNode.h"

#include <cstring>
#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

namespace {

/// Bytes swapped at a time.
constexpr uint32_t kMirrorSwapBufferBytes = 8192;
constexpr uint32_t kMirrorSwapChunk = kMirrorSwapBufferBytes / sizeof(AnimBoneTransform);
constexpr uint8_t kExemptEnd = 255;
/// Entries read from a mirror table before its walk stops (a table without its end).
constexpr uint32_t kMirrorTableWalk = 256;

struct MirrorBlock {
  uint8_t mirrored;
};

void CreateMirrorNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                      const uint32_t*) {
  auto* node = new (memory->Alloc(sizeof(AnimMirrorNode))) AnimMirrorNode(graph);
  AddNodeLinks(memory, links, node);
}

const AnimNodeRegistrar kMirrorType(AnimMirrorNode::kTypeName, &CreateMirrorNode);

void MirrorSigns(AnimBoneTransform* bone) {
  bone->rotation = {bone->rotation.x, -bone->rotation.y, -bone->rotation.z, 0.0f};
  bone->translation = {-bone->translation.x, bone->translation.y, bone->translation.z, 0.0f};
}

// Trades bones a to a + n - 1 with b to b + n - 1 through a stack buffer, a chunk per round, the
// last round taking the remainder. The two runs must not share bones, or the result is no longer a
// swap.
void SwapRuns(AnimBoneTransform* bones, uint32_t a, uint32_t b, uint32_t n) {
  AnimBoneTransform buffer[kMirrorSwapChunk];
  for (uint32_t done = 0; done < n; done += kMirrorSwapChunk) {
    const uint32_t count = n - done < kMirrorSwapChunk ? n - done : kMirrorSwapChunk;
    const size_t bytes = sizeof(AnimBoneTransform) * count;
    memcpy(buffer, bones + a + done, bytes);
    memmove(bones + a + done, bones + b + done, bytes);
    memcpy(bones + b + done, buffer, bytes);
  }
}

}  // namespace

void MirrorPose(PoseSlot* pose, const Skeleton* skeleton) {
  AnimBoneTransform* bones = pose->Transforms();
  if (bones == nullptr) return;
  const uint32_t count = pose->BoneCount();
  for (uint32_t i = 0; i < count; ++i) MirrorSigns(&bones[i]);
  if (skeleton == nullptr) return;
  if (const uint8_t* swaps = skeleton->MirrorSwaps()) {
    // Entries are byte triples: first bone, second bone, run length. A length of 0 ends the table.
    for (uint32_t t = 0; t < kMirrorTableWalk && swaps[3 * t + 2] != 0; ++t) {
      const uint32_t a = swaps[3 * t];
      const uint32_t b = swaps[3 * t + 1];
      uint32_t n = swaps[3 * t + 2];
      // Both runs end at the last bone.
      if (a >= count || b >= count) continue;
      // With 60 bones, a run of 20 from bones 10 and 50 is cut to 10, so 10-19 trade with 50-59.
      // The test above keeps these unsigned subtractions from wrapping.
      if (n > count - a) n = count - a;
      if (n > count - b) n = count - b;
      SwapRuns(bones, a, b, n);
    }
  }
  if (const uint8_t* exempt = skeleton->MirrorExempt()) {
    // Each bone was flipped once above, so a second flip restores an exempt one. As 255 ends the
    // list, it cannot name a bone.
    for (uint32_t e = 0; e < kMirrorTableWalk && exempt[e] != kExemptEnd; ++e) {
      if (exempt[e] < count) MirrorSigns(&bones[exempt[e]]);
    }
  }
}

AnimMirrorNode::AnimMirrorNode(AnimGraph* graph)
    : AnimPoseInputNode(graph, 2),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(MirrorBlock), nullptr, nullptr, kTypeName)) {}

void AnimMirrorNode::Activate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Activate(ctx);
  AnimBlock<MirrorBlock>(ctx, blockIndex_)->mirrored = InputValue(ctx, kConditionInput).ToBool() ? 1 : 0;
}

void AnimMirrorNode::Deactivate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

void AnimMirrorNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  // The condition advances before it is read, so the pose input sees this step's answer.
  if (IAnimGraphNode* condition = InputNode(kConditionInput)) condition->Advance(ctx, record);
  auto* block = AnimBlock<MirrorBlock>(ctx, blockIndex_);
  block->mirrored = InputValue(ctx, kConditionInput).ToBool() ? 1 : 0;
  AnimAdvanceRecord copy = record;
  if (block->mirrored != 0) copy.flags ^= AnimAdvanceRecord::kEventDispatch;
  if (IAnimGraphNode* pose = PoseInput()) pose->Advance(ctx, copy);
}

void AnimMirrorNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  const bool mirrored = AnimBlock<MirrorBlock>(ctx, blockIndex_)->mirrored != 0;
  if (!mirrored) return AnimPoseInputNode::Evaluate(ctx, record);
  const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
  PoseSlot* pose = record.pose;
  // A slot without a pose has nothing to preserve, so only the subtree's result is mirrored, after
  // the evaluation.
  if (pose != nullptr && pose->HoldsPose()) MirrorPose(pose, skeleton);
  AnimEvaluateRecord copy = record;
  // Toggled, not set: a mirror node nested in another one clears the bit again.
  copy.flags ^= AnimEvaluateRecord::kMirrored;
  AnimPoseInputNode::Evaluate(ctx, copy);
  if (pose != nullptr && pose->HoldsPose()) MirrorPose(pose, skeleton);
}

}  // namespace zyn
