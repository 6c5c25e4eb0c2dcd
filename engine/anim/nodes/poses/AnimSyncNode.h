#pragma once
// "Sync": locks its pose subtree's playback to a sync group of the animated component. While
// the group exists the subtree is advanced by jumps to the group's phase and reports the
// group's position and duration; without it the node is transparent.

#include "engine/anim/nodes/poses/AnimPoseInputNode.h"
#include "engine/anim/nodes/poses/AnimPoseModifierData.h"

namespace zyn {

struct SyncGroupEntry;

class AnimSyncNode final : public AnimPoseInputNode {
 public:
  static constexpr const char* kTypeName = "Sync";
  AnimSyncNode(AnimGraph* graph, const SyncNodeData* data) : AnimPoseInputNode(graph, 1), data_(data) {}

  /// The group's duration - position.
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  /// The group's position and duration.
  void GetPlaybackPosition(AnimInstanceContext* ctx, const AnimQueryRecord& record, float* position,
                           float* length) override;
  /// A jump to the group's phase with its wrapped and looping bits.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;

 private:
  const SyncGroupEntry* Group(AnimInstanceContext* ctx) const;

  const SyncNodeData* data_;
};

}  // namespace zyn
