#pragma once
// "Mirror": mirrors its pose subtree left to right while its condition (input 1) holds. The
// subtree adds its pose in mirrored space: what other branches wrote into the slot before is
// mirrored before and after, so it comes back unchanged.
//
//   zyn::MirrorPose(&slot, skeleton);   // the pose operation itself

#include "engine/anim/nodes/poses/AnimPoseInputNode.h"

namespace zyn {

class PoseSlot;
class Skeleton;

/// Mirrors a pose across the plane x = 0: signs of every bone, then the skeleton's swap runs
/// (each run cut to the bones there are), then the exempt bones turned back (fourth words 0).
/// Without a skeleton only the signs change.
void MirrorPose(PoseSlot* pose, const Skeleton* skeleton);

class AnimMirrorNode final : public AnimPoseInputNode {
 public:
  static constexpr const char* kTypeName = "Mirror";
  explicit AnimMirrorNode(AnimGraph* graph);

  /// Activates the inputs and reads the condition.
  void Activate(AnimInstanceContext* ctx) override;
  void Deactivate(AnimInstanceContext* ctx) override;
  /// Re-reads the condition; the pose input advances with the event-dispatch bit toggled when mirrored.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;

 private:
  static constexpr uint32_t kConditionInput = 1;
  uint32_t blockIndex_;
};

}  // namespace zyn
