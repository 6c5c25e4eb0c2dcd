/*
 * Supplies the answers of a state that has no animation of its own: it reports position zero with
 * no time limit, adds the skeleton's rest pose when evaluated, and reads as float 0 on whatever
 * pin is asked.
 */
#include "engine/anim/graph/states/AnimTransientStateNode.h"

#include "engine/anim/graph/components/AnimComponentAccess.h"
#include "engine/anim/graph/components/AnimInstanceContext.h"
#include "engine/anim/graph/pose/PoseSlot.h"

namespace zyn {

void AnimTransientStateNode::GetPlaybackPosition(AnimInstanceContext*, const AnimQueryRecord&, float* position,
                                                 float* length) {
  *position = 0.0f;
  *length = kAnimTimeUnlimited;
}

void AnimTransientStateNode::Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) {
  const Skeleton* skeleton = ctx->component != nullptr ? ctx->component->GetSkeleton() : nullptr;
  if (skeleton == nullptr || record.pose == nullptr) return;
  record.pose->AddRestPose(record.ranges, *skeleton, record.weight);
}

AnimNodeLink* AnimTransientStateNode::GetInputLink(AnimInstanceContext*, uint32_t) {
  static AnimNodeLink empty = {nullptr, 0};
  // The caller gets a writable pointer to the shared link, so it is emptied again on each call.
  empty = {nullptr, 0};
  return &empty;
}

TypedValue* AnimTransientStateNode::EvaluateValue(TypedValue* out, uint32_t, AnimInstanceContext*) {
  *out = TypedValue::Float(0.0f);
  return out;
}

}  // namespace zyn
