/*
 * Forwards each operation here to the pose input alone and supplies a neutral answer when none is
 * linked. Derived nodes call these versions for the part of their work that is plain pass-through.
 */
#include "engine/anim/nodes/poses/AnimPoseInputNode.h"

namespace zyn {

void AnimPoseInputNode::Start(AnimInstanceContext* ctx, const AnimStartRecord& record, float startTime) {
  if (IAnimGraphNode* pose = PoseInput()) pose->Start(ctx, record, startTime);
}

float AnimPoseInputNode::GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) {
  IAnimGraphNode* pose = PoseInput();
  return pose != nullptr ? pose->GetTimeRemaining(ctx, record) : kAnimTimeUnlimited;
}

void AnimPoseInputNode::GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                                            float* length) {
  *position = 0.0f;
  *length = 0.0f;
  // Both outputs are zeroed before the call, so a caller without a pose input reads defined
  // values. AnimModifierNode relies on this: a natural length of 0 makes it report position 0.
  if (IAnimGraphNode* pose = PoseInput()) pose->GetPlaybackPosition(ctx, record, position, length);
}

void AnimPoseInputNode::OnComponentFlagsChanged(AnimInstanceContext* ctx) {
  if (IAnimGraphNode* pose = PoseInput()) pose->OnComponentFlagsChanged(ctx);
}

void AnimPoseInputNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  if (IAnimGraphNode* pose = PoseInput()) pose->Evaluate(ctx, record);
}

uint8_t AnimPoseInputNode::HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument,
                                         void* payload) {
  IAnimGraphNode* pose = PoseInput();
  // 0 means that nobody took the request, the same as an input that declines it.
  return pose != nullptr ? pose->HandleRequest(ctx, request, argument, payload) : uint8_t{0};
}

}  // namespace zyn
