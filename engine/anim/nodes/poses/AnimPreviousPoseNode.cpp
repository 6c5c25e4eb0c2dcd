/*
 * Adds the pose the component had in its previous frame to the caller's slot. Capture turns the
 * component's previous bone matrices into a pose kept in a per-instance block, and Evaluate adds
 * that pose at the caller's weight and bone ranges. The record decides when the capture happens:
 * once at activation, which freezes the pose until the node is activated again, or anew at each
 * evaluation.
 */
#include "engine/anim/nodes/poses/AnimPreviousPoseNode.h"

#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraph.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

namespace {

struct PreviousPoseBlock {
  PoseSlot pose;
};

void InitPreviousPoseBlock(void* memory) { new (memory) PreviousPoseBlock(); }

// The block was built by placement new in memory it does not own, so its destructor is called by
// hand, after the pose has given up its buffer.
void ReleasePreviousPoseBlock(void* memory) {
  auto* block = static_cast<PreviousPoseBlock*>(memory);
  block->pose.ReleaseIfAny();
  block->~PreviousPoseBlock();
}

void CreatePreviousPoseNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                            const uint32_t* keyField) {
  static const PreviousPoseData kEachEvaluation = {0};
  const auto* data = static_cast<const PreviousPoseData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(AnimPreviousPoseNode)))
      AnimPreviousPoseNode(graph, data != nullptr ? data : &kEachEvaluation);
  AddNodeLinks(memory, links, node);
}

const char* CheckPreviousPoseData(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, sizeof(PreviousPoseData), 1)
             ? nullptr
             : "a PreviousPose node's record lies outside the object data";
}

const AnimNodeRegistrar kPreviousPoseType(AnimPreviousPoseNode::kTypeName, &CreatePreviousPoseNode,
                                          &CheckPreviousPoseData);

}  // namespace

AnimPreviousPoseNode::AnimPreviousPoseNode(AnimGraph* graph, const PreviousPoseData* data)
    : AnimPoseInputNode(graph, 4),
      data_(data),
      blockIndex_(graph->ReserveInstanceBlock(sizeof(PreviousPoseBlock), &InitPreviousPoseBlock,
                                              &ReleasePreviousPoseBlock, kTypeName)) {}

void AnimPreviousPoseNode::Capture(AnimInstanceContext* ctx) const {
  const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
  // Without a skeleton the slot is left as it was, and Evaluate then goes by whether it holds a
  // pose.
  if (skeleton == nullptr) return;
  PoseSlot& pose = AnimBlock<PreviousPoseBlock>(ctx, blockIndex_)->pose;
  const uint32_t bones = skeleton->GetBoneCount();
  pose.EnsureSize(bones, nullptr);
  uint32_t captured = 0;
  const Matrix* matrices = ctx->component->PreviousBoneMatrices(&captured);
  if (matrices == nullptr) captured = 0;
  // Only the bones the previous frame built; every other bone takes its rest pose.
  if (captured > bones) captured = bones;
  // The temporary skeleton covers just the captured bones, so no matrix past the end of the array
  // is read. With 60 bones and 45 matrices, bones 0-44 come from the matrices and the loop below
  // places 45-59 at their pivots.
  pose.CaptureFromMatrices(Skeleton(skeleton->GetBones(), captured), captured > 0 ? matrices : nullptr);
  AnimBoneTransform* transforms = pose.Transforms();
  for (uint32_t i = captured; i < bones; ++i) {
    const float* pivot = skeleton->GetBones()[i].pivot;
    transforms[i].translation = {pivot[0], pivot[1], pivot[2], 0.0f};
  }
  // Evaluate skips a slot that is not marked, so this comes last, once all the bones are written.
  pose.SetHoldsPose(true);
}

void AnimPreviousPoseNode::Activate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Activate(ctx);
  AnimBlock<PreviousPoseBlock>(ctx, blockIndex_);
  // Done after the inputs are activated; the pose taken here serves all evaluations until
  // deactivation.
  if (data_->captureAtActivation != 0) Capture(ctx);
}

void AnimPreviousPoseNode::Deactivate(AnimInstanceContext* ctx) {
  AnimPipelineNode::Deactivate(ctx);
  ctx->ReleaseBlock(blockIndex_);
}

void AnimPreviousPoseNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (data_->captureAtActivation == 0) Capture(ctx);
  const PoseSlot& pose = AnimBlock<PreviousPoseBlock>(ctx, blockIndex_)->pose;
  if (!pose.HoldsPose() || record.pose == nullptr || record.pose->Buffer() == nullptr) return;
  if (pose.BoneCount() != record.pose->BoneCount()) return;  // another skeleton's pose: never mixed
  // Added and not assigned, so poses that other branches already put into the slot are kept.
  record.pose->Combine(pose, nullptr, PoseSlot::kAdd, record.ranges, record.weight);
}

}  // namespace zyn
