#pragma once
// "OverlayPose": lays an overlay pose (input 1) over a base pose (input 0) on a bone set
// (input 2, a bone-set number) with an overlay weight (input 3), combined in the record's
// blend mode. Listed component conditions may switch the overlay off.

#include "engine/anim/graph/AnimNodeRegistry.h"
#include "engine/anim/nodes/poses/AnimPoseInputNode.h"
#include "engine/anim/nodes/poses/AnimPoseModifierData.h"

namespace zyn {

class AnimOverlayPoseNode final : public AnimPoseInputNode {
 public:
  static constexpr const char* kTypeName = "OverlayPose";
  AnimOverlayPoseNode(AnimGraph* graph, const OverlayPoseData* data) : AnimPoseInputNode(graph, 4), data_(data) {}

  /// Every input while the overlay is on, the base only otherwise.
  void Advance(AnimInstanceContext* ctx, const AnimAdvanceRecord& record) override;
  void OnComponentFlagsChanged(AnimInstanceContext* ctx) override;
  float GetTimeRemaining(AnimInstanceContext* ctx, const AnimQueryRecord& record) override;
  /// Offered to every input; answers how many took it.
  uint8_t HandleRequest(AnimInstanceContext* ctx, uint32_t request, uint32_t argument, void* payload) override;
  void Evaluate(AnimInstanceContext* ctx, const AnimEvaluateRecord& record) override;

 private:
  bool IsActive(AnimInstanceContext* ctx) const;

  const OverlayPoseData* data_;
};

/// The load-time check of an OverlayPose record: inside the data, a combine mode 0-3, its
/// condition ids inside the data.
const char* CheckOverlayPoseData(const void* parameters, const AnimDataExtent& extent);

}  // namespace zyn
