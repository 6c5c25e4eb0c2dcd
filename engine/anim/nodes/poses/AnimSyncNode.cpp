/*
 * Answers timing queries from a component's sync group entry and, while that entry exists, turns
 * each advance of the pose input into a jump to the group's phase. Group looks the entry up anew
 * on every call, so the node caches nothing about it, and the public overrides fall back to
 * ordinary input behaviour when the lookup gives null. The registrar at file scope ties the type
 * name to the factory and the record check.
 */
#include "engine/anim/nodes/poses/AnimSyncNode.h"

#include <new>

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/AnimGraphAllocator.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/AnimNodeRegistry.h"

namespace zyn {

namespace {

void CreateSyncNode(AnimGraphAllocator* memory, AnimNodeLinks* links, AnimGraph* graph, const char*,
                    const uint32_t* keyField) {
  // A node without a record follows group 0. The fallback is static because the node keeps the
  // pointer, not a copy.
  static const SyncNodeData kGroupZero = {0};
  const auto* data = static_cast<const SyncNodeData*>(NodeParameters(keyField));
  auto* node = new (memory->Alloc(sizeof(AnimSyncNode))) AnimSyncNode(graph, data != nullptr ? data : &kGroupZero);
  AddNodeLinks(memory, links, node);
}

const char* CheckSyncNodeData(const void* parameters, const AnimDataExtent& extent) {
  return extent.Holds(parameters, sizeof(SyncNodeData)) ? nullptr : "a Sync node's record lies outside the object data";
}

const AnimNodeRegistrar kSyncType(AnimSyncNode::kTypeName, &CreateSyncNode, &CheckSyncNodeData);

}  // namespace

const SyncGroupEntry* AnimSyncNode::Group(AnimInstanceContext* ctx) const {
  return ctx->component != nullptr ? ctx->component->FindSyncGroup(data_->group) : nullptr;
}

float AnimSyncNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  const SyncGroupEntry* group = Group(ctx);
  return group != nullptr ? group->duration - group->position : AnimPoseInputNode::GetTimeRemaining(ctx, record);
}

void AnimSyncNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                       float* length) {
  const SyncGroupEntry* group = Group(ctx);
  if (group == nullptr) return AnimPoseInputNode::GetPlaybackPosition(ctx, record, position, length);
  *position = group->position;
  *length = group->duration;
}

void AnimSyncNode::Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) {
  IAnimGraphNode* pose = PoseInput();
  if (pose == nullptr) return;
  const SyncGroupEntry* group = Group(ctx);
  if (group == nullptr) return pose->Advance(ctx, record);
  AnimAdvanceRecord jump = record;
  jump.targetPhase = group->phase;
  // The incoming wrap and loop bits belong to the caller's playback, so they are cleared first and
  // set again only from the group's. Without the clearing, a looping caller would make the input
  // loop under a group that does not.
  jump.flags = static_cast<uint8_t>(jump.flags & ~(AnimAdvanceRecord::kWrapped | AnimAdvanceRecord::kLooping));
  jump.flags |= AnimAdvanceRecord::kJumpToPhase;
  if ((group->flags & SyncGroupEntry::kWrapped) != 0) jump.flags |= AnimAdvanceRecord::kWrapped;
  if ((group->flags & SyncGroupEntry::kLooping) != 0) jump.flags |= AnimAdvanceRecord::kLooping;
  pose->Advance(ctx, jump);
}

}  // namespace zyn
