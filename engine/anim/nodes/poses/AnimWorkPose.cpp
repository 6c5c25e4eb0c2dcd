#include "engine/anim/nodes/poses/AnimWorkPose.h"

namespace zyn {

AnimWorkPose::AnimWorkPose(const AnimEvaluateRecord& record, bool temporary) : inner_(record) {
  if (!temporary) return;
  const uint32_t bones = record.pose != nullptr ? record.pose->BoneCount() : record.boneCount;
  temporary_.PlaceExternal(bones < kMaxBones ? bones : kMaxBones, memory_);
  temporary_.Reset(1.0f);
  inner_.weight = 1.0f;
  inner_.pose = &temporary_;
}

void AnimWorkPose::AddInto(const AnimEvaluateRecord& record) {
  if (!IsTemporary() || record.pose == nullptr || record.pose->Buffer() == nullptr) return;
  // An add needs no rest pose: no skeleton, so the walk keeps to the buffers' own count.
  record.pose->Combine(temporary_, nullptr, PoseSlot::kAdd, record.ranges, record.weight);
}

}  // namespace zyn
